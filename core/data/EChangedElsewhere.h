#pragma once

#include "CoreText.h"
#include "Error.h"

namespace lexifold {

/// A phrase's post refused because its row in the store changed since it was read: another
/// window or script wrote it meanwhile. Carries both translations, so that whoever posted can
/// keep either.
class EChangedElsewhere : public Error {
public:
    EChangedElsewhere(qint64 phraseId, QString theirs, QString yours)
        : Error(TCoreText::tr("Changed by someone else since you opened it (phrase %1)").arg(phraseId)),
          PhraseId(phraseId), Theirs(std::move(theirs)), Yours(std::move(yours))
    {}

    qint64 PhraseId;
    /// The translation the store holds now.
    QString Theirs;
    /// The translation the refused post would have written.
    QString Yours;
};

/// What to do with a refused post: raise EChangedElsewhere, take the stored row, or write this
/// one's translation over the stored one.
enum class TChangeChoice { Refuse, KeepTheirs, KeepYours };

} // namespace lexifold
