/*
 * Builds a pattern for one phrase from the editor's expression, runs it with the window's own
 * engine and shows the match in both views.
 */
#include "commands/PhraseLocator.h"

#include "WindowState.h"
#include "translate/PhrasePattern.h"

namespace lexifold {

void LocatePhrase(TWindowState &state, const QString &token, const QString &phrase, bool useToken)
{
    TMainView &view = state.View();
    const QString expression = view.ExpressionText();
    if (token.isEmpty() || expression.isEmpty())
        return;
    state.AssignExpression(BuildPhrasePattern(expression, EscapePhrase(token), EscapePhrase(phrase), useToken));
    if (!state.FRegExpr.Exec(view.SourceText()))
        return;
    // The engine counts from 1 and the views from 0: a match at the very start has position 1 and
    // offset 0.
    const int start = state.FRegExpr.MatchPos(0) - 1;
    view.SetTranslationCaret(start);
    view.SelectSource(start, state.FRegExpr.MatchLen(0));
}

} // namespace lexifold
