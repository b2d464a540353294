#include "WindowState.h"

#include "commands/PhraseLocator.h"
#include "commands/Translation.h"

namespace lexifold {

TWindowState::TWindowState(TMainView *view)
{
    if (view)
        DM.View = view;
    DM.LocatePhrase = [this](const QString &token, const QString &phrase, bool useToken) {
        lexifold::LocatePhrase(*this, token, phrase, useToken);
    };
    DM.TranslateCurrentFile = [this] { lexifold::TranslateCurrentFile(*this); };
}

} // namespace lexifold
