/*
 * Puts translations into a text phrase by phrase, either in a chunked replacer or by a sequential
 * regular expression search. The text lives in one place at a time: in m_flat, or in m_chunked
 * once a phrase qualifies for it. A phrase the replacer refuses moves the text back to m_flat, and
 * a later phrase may chunk it again. ReplacePhrases drives the run, and Take ends it by handing
 * the text out.
 */
#include "translate/TranslationRun.h"

#include "Error.h"
#include "regex/RegExpr.h"
#include "translate/LineBreaks.h"
#include "translate/PhrasePattern.h"
#include "translate/PhraseReplacer.h"

#include <memory>

namespace lexifold {

TWorkingText::TWorkingText(TRegExpr &engine, const QString &expression, QString text)
    : m_engine(engine), m_expression(expression), m_flat(std::move(text))
{}

// Defined here because the header only forward-declares TPhraseReplacer, and unique_ptr needs the
// complete type to delete it.
TWorkingText::~TWorkingText() = default;

bool TWorkingText::Changed() const
{
    return m_changed || (m_chunked && m_chunked->Changed());
}

void TWorkingText::Replace(const QString &srcWord, const QString &translation, const QString &token, bool useToken)
{
    const TPhrasePattern pattern = BuildTranslationPattern(m_expression, EscapePhrase(token), EscapePhrase(srcWord),
                                                           useToken);
    if (pattern.Pattern.isEmpty())
        return;
    const QString &literal = useToken ? token : srcWord;
    if (pattern.PinnedStart > 0) {
        // Replace itself refuses what it cannot take; Accepts only decides whether to chunk.
        if (!m_chunked && TPhraseReplacer::Accepts(pattern.Pattern, pattern.PinnedStart, literal, translation))
            m_chunked = std::make_unique<TPhraseReplacer>(std::exchange(m_flat, QString()));
        // The shared form goes along only if the engine takes it exactly; otherwise the replacer
        // gets null and an empty literal list.
        const TSlotPattern *form = m_chunked ? SlotPattern(useToken) : nullptr;
        if (m_chunked
            && m_chunked->Replace(m_engine, pattern.Pattern, pattern.PinnedStart, literal, translation, form,
                                  form ? form->Literals(token, srcWord) : QStringList()))
            return;
    }
    if (m_chunked) {
        // Changed() also asks the replacer, so its answer must be saved before the reset or the
        // changes made in chunks would be forgotten.
        m_changed = Changed();
        m_flat = m_chunked->TakeText();
        m_chunked.reset();
    }
    // Handed over, not shared, so the replacements are made in the text's own memory.
    m_flat = ReplacePhraseIn(m_engine, m_expression, std::exchange(m_flat, QString()), srcWord, translation, token,
                             useToken, &m_changed);
}

QString TWorkingText::Take()
{
    if (m_chunked) {
        m_changed = Changed();
        m_flat = m_chunked->TakeText();
        m_chunked.reset();
    }
    return std::exchange(m_flat, QString());
}

// The one compiled form of the run's phrase patterns, where the engine takes it.
const TSlotPattern *TWorkingText::SlotPattern(bool useToken)
{
    // Built once, from the useToken of the first call, so a run has to keep to one useToken value.
    // A failed attempt is remembered too and not repeated for each phrase.
    if (!m_slotsKnown) {
        m_slotsKnown = true;
        m_slots = BuildSlotPattern(m_expression, useToken);
        try {
            m_engine.SetExpression(m_slots.Pattern, m_slots.Slots);
            m_slotsExact = !m_slots.Slots.isEmpty() && m_engine.SlotsExact();
        } catch (const Error &) {
            m_slotsExact = false; // each phrase's own pattern reports the error
        }
    }
    return m_slotsExact ? &m_slots : nullptr;
}

QString ReplacePhraseIn(TRegExpr &engine, const QString &expression, QString text, const QString &srcWord,
                        const QString &translation, const QString &token, bool useToken, bool *changed)
{
    QString &result = text;
    const QString pattern
        = BuildTranslationPattern(expression, EscapePhrase(token), EscapePhrase(srcWord), useToken).Pattern;
    if (pattern.isEmpty())
        return result;
    engine.SetExpression(pattern);
    const TTextSlice slice = [&result](int from, int to) { return result.mid(from, to - from); };
    bool found = engine.Exec(result);
    // A match without group 2 has nowhere to put the translation: the phrase's search ends.
    while (found && engine.SubExprMatchCount() >= 2 && engine.MatchPos(2) > 0) {
        // The positions are copied out now because the engine's input is emptied before the
        // replacement. They count from 1: a group at 5 with length 3 covers offsets 4 up to, but
        // not including, 7.
        const int matchStart = engine.MatchPos(0);
        const int start = engine.MatchPos(2);
        const int length = engine.MatchLen(2);
        const QString placed = FitLineBreaks(translation, slice, int(result.size()), start - 1, start - 1 + length);
        // Compared before the old text is overwritten. The flag is only ever set, never cleared,
        // so it adds up over the calls of a run.
        if (changed && QStringView(result).sliced(start - 1, length) != placed)
            *changed = true;
        // The engine lets go of the text meanwhile, so the replacement is made in its own memory.
        engine.SetInputString(QString());
        result.replace(start - 1, length, placed);
        engine.SetInputString(result);
        const int inserted = int(placed.size());
        // The resume point is worked out from the length actually inserted, which can differ from
        // the translation's once line breaks are fitted.
        found = engine.ExecPos(
            NextResume(matchStart, start, length, inserted, QStringView(result).mid(start - 1 + inserted)));
    }
    return result;
}

bool ReplacePhrases(TWorkingText &text, const QList<TWrittenPhrase> &phrases, bool useToken, const TRunStep &step)
{
    for (int i = 0; i < int(phrases.size()); ++i) {
        const TWrittenPhrase &phrase = phrases[i];
        text.Replace(phrase.SrcWord, phrase.Translation, phrase.Token, useToken);
        // Asked after the replacement, so a stopped run keeps the phrases done so far, and a stop
        // at the last phrase still returns false. An empty list returns true without a step.
        if (!step(i + 1))
            return false;
    }
    return true;
}

} // namespace lexifold
