/*
 * Turns an expression into a PCRE2 pattern when it is first needed, runs it over a UTF-16 input
 * and keeps the outcome as index pairs from which the Match methods answer. The setters only drop
 * the compiled form, and Compiled() rebuilds it. Both search paths pass the result of pcre2_match
 * to TakeMatch, which fills FSpans and FState. Offsets are 0-based inside and 1-based for callers.
 * The searches share one match context, so whatever is set there holds until it is changed.
 */
#include "regex/RegExpr.h"

#include "CoreText.h"
#include "regex/ExprTranslator.h"

// Must stand before pcre2.h: it makes the unsuffixed pcre2_ names mean the 16-bit functions, which
// take QString's code units as they are.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace lexifold {

namespace {

// Enough for any real extraction over a large file, and a runaway search ends in a second or so.
constexpr uint32_t MatchLimit = 20'000'000;
// Bounds nested backtracking in the interpreter; JIT code ignores it.
constexpr uint32_t DepthLimit = 200'000;
constexpr size_t JitStackMax = 8 * 1024 * 1024;

PCRE2_SPTR16 Units(const QString &s)
{
    // Borrowed from s: good only while s is neither changed nor destroyed.
    return reinterpret_cast<PCRE2_SPTR16>(s.utf16());
}

QString Pcre2Message(int code)
{
    PCRE2_UCHAR16 buffer[256];
    // The size counts code units, not bytes. A negative result (unknown code, text too long) leads
    // to the bare number.
    const int n = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
    return n > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), n)
                 : QStringLiteral("error %1").arg(code);
}

// Callout 2k+1 opens slot k's literal, 2k+2 closes it: the opening fails unless the subject
// holds the literal there (or its start where the subject ends: more may follow), the closing
// unless exactly the literal was taken.
int SlotCallout(pcre2_callout_block_16 *block, void *data)
{
    TRegExpr::TSlotLiterals &state = *static_cast<TRegExpr::TSlotLiterals *>(data);
    // Numbers 3 and 4 both give slot 1: (3 - 1) / 2 = 1 and (4 - 1) / 2 = 1. Returning 1 makes
    // PCRE2 backtrack; it does not end the search.
    const qsizetype slot = qsizetype(block->callout_number - 1) / 2;
    if (slot >= state.Literals.size())
        return 1;
    const QString &literal = state.Literals[slot];
    const qsizetype at = qsizetype(block->current_position);
    if (block->callout_number % 2 == 0)
        return at == state.Starts[slot] + literal.size() ? 0 : 1;
    // With the literal "abcd" at offset 8 of a 10-unit subject, min(4, 2) = 2 units are compared,
    // so the view stays inside the subject.
    const qsizetype available = qMin(literal.size(), qsizetype(block->subject_length) - at);
    const QStringView subject(reinterpret_cast<const char16_t *>(block->subject) + at, available);
    if (subject != QStringView(literal).first(available))
        return 1;
    state.Starts[slot] = at;
    return 0;
}

} // namespace

struct TRegExpr::TCompiled {
    pcre2_code *code = nullptr;
    pcre2_match_data *matchData = nullptr;
    bool anchored = false;
    bool slotsExact = true;
    bool jitDone = false; // JIT waits for the first whole-input search: short ones do not repay it
    // Set once JIT for hard partial matching was requested too; jitDone is then set as well.
    bool rangeJitDone = false;

    TCompiled() = default;
    TCompiled(const TCompiled &) = delete;
    TCompiled &operator=(const TCompiled &) = delete;
    ~TCompiled()
    {
        // Both calls accept null, which they get when pcre2_compile fails and Compiled() throws.
        pcre2_match_data_free(matchData);
        pcre2_code_free(code);
    }
};

// The limits of every search, kept while expressions come and go.
struct TRegExpr::TMatchSetup {
    pcre2_match_context *context = pcre2_match_context_create(nullptr);
    pcre2_jit_stack *jitStack = pcre2_jit_stack_create(32 * 1024, JitStackMax, nullptr);

    TMatchSetup()
    {
        pcre2_set_match_limit(context, MatchLimit);
        pcre2_set_depth_limit(context, DepthLimit);
        // With no callback PCRE2 uses jitStack itself for each match on this context, so two
        // matches must not run at once.
        pcre2_jit_stack_assign(context, nullptr, jitStack);
    }
    TMatchSetup(const TMatchSetup &) = delete;
    TMatchSetup &operator=(const TMatchSetup &) = delete;
    ~TMatchSetup()
    {
        pcre2_jit_stack_free(jitStack);
        pcre2_match_context_free(context);
    }
};

TRegExpr::TRegExpr() : FMatchSetup(std::make_unique<TMatchSetup>()) {}
// Defined here because unique_ptr needs the complete TCompiled and TMatchSetup to delete them.
TRegExpr::~TRegExpr() = default;

void TRegExpr::SetExpression(const QString &text)
{
    SetExpression(text, {});
}

void TRegExpr::SetExpression(const QString &text, const QList<int> &literalSlots)
{
    // The slots shape the translated pattern too, so the same text with other slots is compiled
    // anew. Input and last match stay, so ExecNext can go on with the new expression.
    if (text == FExpression && literalSlots == FLiteralSlots)
        return;
    FExpression = text;
    FLiteralSlots = literalSlots;
    FCompiled.reset();
}

bool TRegExpr::SlotsExact()
{
    return Compiled().slotsExact;
}

void TRegExpr::SetSlotLiterals(const QStringList &literals)
{
    FSlots.Literals = literals;
    // Kept as long as Literals: SlotCallout checks its index against Literals alone before it
    // touches Starts.
    FSlots.Starts.fill(0, literals.size());
}

// Called before each pcre2_match, since SetExpression changes the slots without touching the
// context.
void TRegExpr::UseCallouts()
{
    if (FLiteralSlots.isEmpty())
        pcre2_set_callout(FMatchSetup->context, nullptr, nullptr);
    else
        pcre2_set_callout(FMatchSetup->context, &SlotCallout, &FSlots);
}

void TRegExpr::SetHighBytes(const QString &table)
{
    if (table == FHighBytes)
        return;
    FHighBytes = table;
    FCompiled.reset();
}

QString TRegExpr::Expression() const
{
    return FExpression;
}

const TRegExpr::TCompiled &TRegExpr::Compiled()
{
    if (FCompiled)
        return *FCompiled;
    if (FExpression.isEmpty())
        throw ERegExpr(TCoreText::tr("TRegExpr(exec): Not Assigned Expression Property"), ERegExpr::NoExpression, 0);
    const TTranslation t = TExprTranslator::Translate(FExpression, FHighBytes, FLiteralSlots);

    // Stored in FCompiled only at the end, so a throw leaves that null and the next call tries
    // again.
    auto compiled = std::make_unique<TCompiled>();
    pcre2_compile_context *cc = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
    int error = 0;
    PCRE2_SIZE offset = 0;
    // PCRE2_MATCH_INVALID_UTF lets a search pass lone surrogates in the input instead of failing
    // on them; PCRE2_USE_OFFSET_LIMIT is required for the limit ExecRange sets.
    compiled->code = pcre2_compile(Units(t.Pattern), PCRE2_SIZE(t.Pattern.size()),
                                   PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_DOTALL | PCRE2_USE_OFFSET_LIMIT, &error,
                                   &offset, cc);
    pcre2_compile_context_free(cc);
    if (!compiled->code) {
        // Whatever PCRE2 still refuses (a lookbehind of varying length...) is reported
        // at the place of the expression that produced it.
        const int pos = offset < PCRE2_SIZE(t.SourcePos.size()) ? t.SourcePos[qsizetype(offset)]
                                                                : int(FExpression.size());
        throw ERegExpr::Syntax(TCoreText::tr("TRegExpr(comp): %1").arg(Pcre2Message(error)), ERegExpr::PatternRejected,
                               qMax(pos, 1));
    }
    // Sized for every group of the pattern, so a match never returns 0 and TakeMatch can rely on
    // rc >= 1.
    compiled->matchData = pcre2_match_data_create_from_pattern(compiled->code, nullptr);
    compiled->anchored = t.Anchored;
    compiled->slotsExact = t.SlotsExact;
    FCompiled = std::move(compiled);
    return *FCompiled;
}

void TRegExpr::SetInputString(const QString &input)
{
    FInput = input;
    const qsizetype nul = FInput.indexOf(QChar(0));
    // For "ab", a NUL and "cd" this is 2.
    FInputEnd = int(nul < 0 ? FInput.size() : nul);
    FState = TState::NoSearch;
    FSubExprCount = -1;
}

QString TRegExpr::InputString() const
{
    return FInput;
}

bool TRegExpr::Exec(const QString &input)
{
    SetInputString(input);
    return Search(0);
}

bool TRegExpr::ExecPos(int pos)
{
    if (pos < 1)
        throw ERegExpr(TCoreText::tr("TRegExpr(exec): Offset Must Be Greater Than 0"), ERegExpr::OffsetBelowOne, 0);
    return Search(pos - 1);
}

bool TRegExpr::ExecNext()
{
    if (FState == TState::NoSearch)
        throw ERegExpr::NextWithoutExec();
    // Comes before the NotFound test, so an empty or refused expression throws even after a search
    // that found nothing.
    Compiled();
    if (FState == TState::NotFound)
        return false;
    const int end = FSpans[1];
    // An empty match at 4 continues from 5, or from 6 if a surrogate pair stands at 4; starting at
    // 4 again would find it forever. A match from 2 to 5 continues from 5.
    return Search(end == FSpans[0] ? NextCharIndex(FInput, end) : end);
}

bool TRegExpr::Search(int from)
{
    const TCompiled &c = Compiled();
    // Set before matching, so a search that throws leaves no old match to read.
    FState = TState::NotFound;
    FSubExprCount = -1;
    // The position after the last character is tried only for an anchored expression.
    if (from > FInputEnd || (from == FInputEnd && !c.anchored))
        return false;
    if (!c.jitDone) {
        // Without JIT the interpreter gives the same results, only slower.
        pcre2_jit_compile(c.code, PCRE2_JIT_COMPLETE);
        // Set whatever the JIT call returned, so a failure is not retried on every search.
        FCompiled->jitDone = true;
    }
    UseCallouts();
    // The start is passed as an offset, not by moving the pointer, so lookbehinds and word
    // boundaries still see the text before it.
    const int rc = pcre2_match(c.code, Units(FInput), PCRE2_SIZE(FInputEnd), PCRE2_SIZE(from), 0, c.matchData,
                               FMatchSetup->context);
    return TakeMatch(rc, c);
}

TRegExpr::TRangeResult TRegExpr::ExecRange(const QString &input, int from, int lastStart, bool moreFollows)
{
    if (from < 1)
        throw ERegExpr(TCoreText::tr("TRegExpr(exec): Offset Must Be Greater Than 0"), ERegExpr::OffsetBelowOne, 0);
    SetInputString(input);
    const TCompiled &c = Compiled();
    FState = TState::NotFound;
    if (from > lastStart || from - 1 > FInputEnd || (from - 1 == FInputEnd && !c.anchored))
        return TRangeResult::NotFound;
    // A form with literal slots serves a whole run of range searches, which repays its JIT;
    // any other expression is searched over a few ranges before the next one comes.
    if (!FLiteralSlots.isEmpty() && !c.rangeJitDone) {
        pcre2_jit_compile(c.code, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_HARD);
        FCompiled->jitDone = FCompiled->rangeJitDone = true;
    }
    // The limit is the last 0-based offset where a match may start: lastStart 10 gives 9. The
    // match itself may run beyond it.
    pcre2_set_offset_limit(FMatchSetup->context, PCRE2_SIZE(lastStart - 1));
    UseCallouts();
    // Without range JIT the interpreter is forced, even if Search has already compiled this form.
    // PCRE2_PARTIAL_HARD prefers a partial match at the piece's end to a shorter complete one,
    // which more text might change.
    const int rc = pcre2_match(c.code, Units(FInput), PCRE2_SIZE(FInputEnd), PCRE2_SIZE(from - 1),
                               (c.rangeJitDone ? 0 : PCRE2_NO_JIT) | (moreFollows ? PCRE2_PARTIAL_HARD : 0),
                               c.matchData, FMatchSetup->context);
    // Undone before TakeMatch can throw; otherwise the limit would also cut off later calls of
    // Search.
    pcre2_set_offset_limit(FMatchSetup->context, PCRE2_UNSET);
    // Tested first because this code is negative and TakeMatch would raise it as SearchFailed.
    if (rc == PCRE2_ERROR_PARTIAL)
        return TRangeResult::NeedsMore;
    return TakeMatch(rc, c) ? TRangeResult::Found : TRangeResult::NotFound;
}

// Reads the outcome of one pcre2_match into the match state; raises the engine's errors.
bool TRegExpr::TakeMatch(int rc, const TCompiled &c)
{
    if (rc == PCRE2_ERROR_NOMATCH)
        return false;
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT
        || rc == PCRE2_ERROR_JIT_STACKLIMIT)
        throw ERegExpr(TCoreText::tr("TRegExpr(exec): Search stopped at its limit: the expression "
                                     "tries too many ways to match this text"),
                       ERegExpr::MatchLimitExceeded, 0);
    if (rc < 0)
        throw ERegExpr(TCoreText::tr("TRegExpr(exec): %1").arg(Pcre2Message(rc)), ERegExpr::SearchFailed, 0);
    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(c.matchData);
    // A search begun earlier can still reach the end: in "ab", a match at offset 2 is dropped
    // unless the expression is anchored.
    if (int(ovector[0]) == FInputEnd && !c.anchored)
        return false;
    FSubExprCount = rc - 1;
    // With rc = 2, entries 0 to 3 come from PCRE2 and the rest become -1, so nothing of an earlier
    // match remains.
    for (int k = 0; k < int(FSpans.size()); ++k)
        FSpans[k] = k < 2 * rc && ovector[k] != PCRE2_UNSET ? int(ovector[k]) : -1;
    FState = TState::Found;
    return true;
}

int TRegExpr::MatchPos(int group) const
{
    if (FState != TState::Found || group < 0 || group > FSubExprCount || FSpans[2 * group] < 0)
        return -1;
    return FSpans[2 * group] + 1;
}

int TRegExpr::MatchLen(int group) const
{
    // MatchPos makes the state and range checks here and in Match, so FSpans is indexed only after
    // it succeeds.
    if (MatchPos(group) < 0)
        return -1;
    return FSpans[2 * group + 1] - FSpans[2 * group];
}

QString TRegExpr::Match(int group) const
{
    // A group that matched no characters gives an empty string too; MatchPos tells the cases
    // apart.
    if (MatchPos(group) < 0)
        return QString();
    return FInput.mid(FSpans[2 * group], MatchLen(group));
}

int TRegExpr::SubExprMatchCount() const
{
    return FState == TState::Found ? FSubExprCount : -1;
}

} // namespace lexifold
