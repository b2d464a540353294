#pragma once

#include "translate/PhrasePattern.h"
#include "translate/ReadBack.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace lexifold {

class TPhraseReplacer;
class TRegExpr;

/// The text with group 2 of every match of the phrase's pattern (BuildTranslationPattern), left
/// to right, replaced by the translation with its line breaks written as the place's own (see
/// FitLineBreaks); text a replacement inserted is not searched again. The engine reads \xNN as
/// it was set up to. A text handed over unshared is changed in its own memory. changed, when
/// given, is set when a replacement put in other text than it took out.
QString ReplacePhraseIn(TRegExpr &engine, const QString &expression, QString text, const QString &srcWord,
                        const QString &translation, const QString &token, bool useToken, bool *changed = nullptr);

/// The text of a run: searched near each phrase's literal where the pattern allows it, by the
/// sequential search of ReplacePhraseIn otherwise; both give the same text. Plain values only, so
/// that a run may go on a thread of its own with an engine of its own.
class TWorkingText {
public:
    /// The engine searches for the run (as it was set up to read \xNN); it must outlive the text.
    TWorkingText(TRegExpr &engine, const QString &expression, QString text);
    ~TWorkingText();
    TWorkingText(const TWorkingText &) = delete;
    TWorkingText &operator=(const TWorkingText &) = delete;

    /// Whether a replacement changed the text (which may since have come back to what it was).
    bool Changed() const;
    /// Replaces the phrase as ReplacePhraseIn would; raises the engine's errors.
    void Replace(const QString &srcWord, const QString &translation, const QString &token, bool useToken);
    /// The text at the end of the run; the replacer's chunks and index are let go as it is made.
    QString Take();

private:
    const TSlotPattern *SlotPattern(bool useToken);

    TRegExpr &m_engine;
    const QString m_expression;
    bool m_slotsKnown = false;
    bool m_slotsExact = false;
    TSlotPattern m_slots;
    QString m_flat;
    bool m_changed = false; // by the sequential search, or by a replacer since let go
    std::unique_ptr<TPhraseReplacer> m_chunked;
};

/// Called after each phrase of a run with the number done; false stops the run.
using TRunStep = std::function<bool(int done)>;

/// Replaces the phrases in the given order; false when a step stopped the run.
bool ReplacePhrases(TWorkingText &text, const QList<TWrittenPhrase> &phrases, bool useToken, const TRunStep &step);

} // namespace lexifold
