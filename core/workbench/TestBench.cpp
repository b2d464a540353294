/*
 * Steps through the matches of an expression in a sample and turns each outcome, engine errors
 * included, into a TResult for display. First stores the sample and resets the state; Next resumes
 * at FResumePos. Both hand the search outcome to Collect, which sets the state and resume position
 * that the following Next reads. The engine is held by reference, so it must outlive the bench.
 */
#include "workbench/TestBench.h"

#include "CoreText.h"
#include "regex/RegExpr.h"

namespace lexifold {

namespace {

TTestBench::TResult Failure(const Error &e)
{
    return {TTestBench::TResult::Failed, QStringLiteral("Error: \"") + e.message() + QLatin1Char('"'), {}};
}

} // namespace

TTestBench::TTestBench(TRegExpr &engine) : FEngine(engine) {}

TTestBench::TResult TTestBench::First(const QString &expression, const QString &sample)
{
    FSample = sample;
    // Reset before the engine can throw, so that a Next after a failed First does not resume an
    // older search.
    FState = TState::NoSearch;
    try {
        FEngine.SetExpression(expression);
        return Collect(FEngine.Exec(sample));
    } catch (const Error &e) {
        return Failure(e);
    }
}

TTestBench::TResult TTestBench::Next(const QString &expression)
{
    try {
        FEngine.SetExpression(expression);
        if (FState == TState::NoSearch)
            throw ERegExpr::NextWithoutExec();
        // The end stays final until First runs again, even if the expression has changed since.
        if (FState == TState::NotFound)
            return Collect(false);
        // Other commands search other texts with the same engine: resume in our own sample.
        FEngine.SetInputString(FSample);
        return Collect(FEngine.ExecPos(FResumePos));
    } catch (const Error &e) {
        return Failure(e);
    }
}

TTestBench::TResult TTestBench::Collect(bool found)
{
    if (!found) {
        FState = TState::NotFound;
        return {TResult::NotFound, TCoreText::tr("Regexpr. not found in string."), {}};
    }
    FState = TState::Found;
    const int len = FEngine.MatchLen(0);
    // One character further after an empty match.
    const int end = FEngine.MatchPos(0) - 1 + len;
    // A match at 3 of length 2 gives end = 4 and resumes at 5. After an empty match that position
    // would find the same match again.
    FResumePos = 1 + (len == 0 ? NextCharIndex(FSample, end) : end);
    TResult result{TResult::Found, TCoreText::tr("Reg.expr found:"), {}};
    for (int i = 0; i <= FEngine.SubExprMatchCount(); ++i) {
        const int start = FEngine.MatchPos(i);
        const int length = FEngine.MatchLen(i);
        const QString group = QLatin1Char('$') + QString::number(i);
        // The matched text is appended after arg() has run, so a "%1" in it stays as it is. An
        // empty group at 3 reads "[3 - 2]".
        const QString caption = start < 0 ? TCoreText::tr("%1 not found!").arg(group)
                                          : group + QStringLiteral(" [%1 - %2]: ").arg(start).arg(start + length - 1)
                                                + FEngine.Match(i);
        result.items.append({caption, start, length});
    }
    return result;
}

} // namespace lexifold
