#pragma once

#include "translate/CaseInsensitiveIndex.h"

#include <QString>

namespace lexifold {

class Dataset;

/// True when nothing but blanks and control characters is left once both ends are trimmed.
bool IsBlankText(const QString &text);

/// The dictionary for one "Auto translate" run: opens AllWords on the translated phrases (never
/// guesses, copied sources or obsolete rows), in id order, of every project of the given target
/// language (of every project when no language is given), indexes it and closes it again when
/// the run ends, so the run sees the store as it stood when it began.
class TStoredTranslations {
public:
    TStoredTranslations(Dataset &allWords, const QString &language);
    ~TStoredTranslations();
    TStoredTranslations(const TStoredTranslations &) = delete;
    TStoredTranslations &operator=(const TStoredTranslations &) = delete;

    /// The first stored translation, in id order, whose source text equals the given one with
    /// letter case ignored. A blank one counts: a person marked it translated.
    const QString *Find(const QString &source) const { return m_index.Find(source); }
    qsizetype Size() const { return m_index.Size(); }

private:
    Dataset &m_allWords;
    TCaseInsensitiveIndex<QString> m_index;
};

} // namespace lexifold
