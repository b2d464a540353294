#pragma once

#include "translate/CaseInsensitiveIndex.h"

#include <QString>

namespace lexifold {

class Dataset;

/// True when nothing but blanks and control characters is left once both ends are trimmed.
bool IsBlankText(const QString &text);

/// The dictionary for one "Auto translate" run: opens AllWords on every stored phrase of every
/// project, in id order, indexes it and closes it again when the run ends, so the run sees the
/// store as it stood when it began.
class TStoredTranslations {
public:
    explicit TStoredTranslations(Dataset &allWords);
    ~TStoredTranslations();
    TStoredTranslations(const TStoredTranslations &) = delete;
    TStoredTranslations &operator=(const TStoredTranslations &) = delete;

    /// The first stored translation, in id order, whose source text equals the given one with
    /// letter case ignored. Blank translations are passed over, so that a phrase does not find
    /// itself or another untranslated copy while a translation of its text is stored.
    const QString *Find(const QString &source) const { return m_index.Find(source); }
    qsizetype Size() const { return m_index.Size(); }

private:
    Dataset &m_allWords;
    TCaseInsensitiveIndex<QString> m_index;
};

} // namespace lexifold
