#pragma once

#include "data/PhraseState.h"

#include <QList>
#include <QString>

namespace lexifold {

/// One phrase as the exchange formats carry it: PO messages, XLIFF trans-units, TMX units.
struct TExchangeUnit {
    /// The phrase's id in the store (0 for a unit read from a file that carries none).
    qint64 id = 0;
    /// The script file's path below the project's source folder ("" where a format has none).
    QString file;
    /// The phrase's token: PO's msgctxt, XLIFF's resname.
    QString token;
    QString source;
    QString translation;
    TPhraseState state = TPhraseState::Untranslated;
    /// Kept in the store but no longer in its file: PO writes it as #~, XLIFF leaves it out.
    bool obsolete = false;
    /// The source text a changed phrase had before (PO's "#| msgid").
    QString previousSource;

    bool operator==(const TExchangeUnit &) const = default;
};

using TExchangeUnits = QList<TExchangeUnit>;

} // namespace lexifold
