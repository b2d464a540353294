#include "commands/PhraseStates.h"

#include "Error.h"
#include "WindowState.h"

namespace lexifold {

int SetPhraseStates(TWindowState &state, const QList<int> &rows, TPhraseState phraseState)
{
    TDM &dm = state.DM;
    Dataset &words = dm.WordsList;
    if (!words.IsOpen())
        throw Error(QStringLiteral("There are no phrases to work on: choose a project and one of its files first."));
    Transaction transaction(dm);
    struct TControlsHeld {
        Dataset &words;
        ~TControlsHeld()
        {
            words.EnableControls();
        }
    } held{words};
    words.DisableControls();
    int changed = 0;
    for (const int row : rows) {
        if (row < 0 || row >= words.RecordCount())
            continue;
        // Marking a phrase is no visit: the source view stays where it is. The post clears it.
        dm.FBusy = true;
        try {
            words.MoveTo(row);
        } catch (...) {
            dm.FBusy = false;
            throw;
        }
        dm.FBusy = false;
        changed += CurrentPhraseState(words) != phraseState;
        words.Edit();
        SetPhraseState(words, phraseState);
        words.Post();
    }
    return changed;
}

} // namespace lexifold
