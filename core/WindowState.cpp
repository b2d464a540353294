/*
 * Connects the data module's callbacks to the commands that work on this state, and keeps the
 * expression engine in step with the project's code page.
 */
#include "WindowState.h"

#include "commands/PhraseLocator.h"
#include "commands/Translation.h"
#include "regex/CodePageBytes.h"

namespace lexifold {

TWindowState::TWindowState(TMainView *view)
{
    if (view)
        DM.View = view;
    // Both callbacks capture `this`, so the state must stay at its address while DM can call them.
    DM.LocatePhrase = [this](const QString &token, const QString &phrase, bool useToken) {
        lexifold::LocatePhrase(*this, token, phrase, useToken);
    };
    DM.TranslateCurrentFile = [this] { lexifold::TranslateFile(*this); };
}

void TWindowState::FollowProjectCodePage()
{
    const QString codePage = DM.ProjectEncoding();
    if (codePage == m_codePage)
        return;
    FRegExpr.SetHighBytes(CodePageHighBytes(codePage));
    // Recorded last, so if setting the bytes throws, the next call tries again.
    m_codePage = codePage;
}

} // namespace lexifold
