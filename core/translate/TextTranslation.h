#pragma once

#include "translate/PhrasePattern.h"
#include "translate/ReadBack.h"

#include <QList>
#include <QString>

#include <memory>

namespace lexifold {

class TPhraseReplacer;
class TRegExpr;

/// The text with group 2 of every match of the phrase's pattern (BuildTranslationPattern over the
/// expression), left to right, replaced by the translation with its line breaks written as the
/// place's own (see FitLineBreaks); text a replacement inserted is not searched again. The engine
/// is given the pattern; its code page (\xNN) is the caller's to set. A text handed over
/// unshared is changed in its own memory. changed, when given, is set when a replacement put in
/// other text than it took out.
QString ReplacePhrase(TRegExpr &engine, const QString &expression, QString text, const QString &srcWord,
                      const QString &translation, const QString &token, bool useToken, bool *changed = nullptr);

/// The text of a translation run: searched near each phrase's literal where the pattern allows
/// it, by the sequential search of ReplacePhrase otherwise; both give the same text. Needs nothing
/// but its engine, so that runs over different files may go on side by side, one engine each.
class TWorkingText {
public:
    TWorkingText(TRegExpr &engine, const QString &expression, QString text);
    ~TWorkingText();
    TWorkingText(const TWorkingText &) = delete;
    TWorkingText &operator=(const TWorkingText &) = delete;

    /// Whether a replacement changed the text (which may since have come back to what it was).
    bool Changed() const;
    void Replace(const QString &srcWord, const QString &translation, const QString &token, bool useToken);
    /// The text at the end of the run; the replacer's chunks and index are let go as it is made.
    QString Take();

private:
    const TSlotPattern *SlotPattern(bool useToken);

    TRegExpr &m_engine;
    QString m_expression;
    bool m_slotsKnown = false;
    bool m_slotsExact = false;
    TSlotPattern m_slots;
    QString m_flat;
    bool m_changed = false; // by the sequential search, or by a replacer since let go
    std::unique_ptr<TPhraseReplacer> m_chunked;
};

} // namespace lexifold
