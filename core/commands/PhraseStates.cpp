/*
 * Walks the given rows of the open phrase list, making each current in turn and posting the new
 * state through the Dataset.
 */
#include "commands/PhraseStates.h"

#include "CoreText.h"
#include "Error.h"
#include "WindowState.h"
#include "data/Transaction.h"

namespace lexifold {

int SetPhraseStates(TWindowState &state, const QList<int> &rows, TPhraseState phraseState)
{
    TDM &dm = state.DM;
    Dataset &words = dm.WordsList;
    if (!words.IsOpen())
        throw Error(TCoreText::tr("There are no phrases to work on: choose a project and one of its files first."));
    Transaction transaction(dm, Transaction::OnError::Keep);
    TControlsGuard controls{&words};
    int changed = 0;
    for (const int row : rows) {
        // Rows outside the list are passed over and not counted.
        if (row < 0 || row >= words.RecordCount())
            continue;
        {
            // Marking a phrase is no visit: the source view stays where it is.
            const TBusyGuard quiet(dm);
            words.MoveTo(row);
        }
        // Compared before the edit, while the row still holds its old state. Rows already in that
        // state are posted too but add nothing: three rows, one already reviewed, give 2.
        changed += CurrentPhraseState(words) != phraseState;
        words.Edit();
        SetPhraseState(words, phraseState);
        words.PostOrCancel();
    }
    transaction.Commit();
    return changed;
}

} // namespace lexifold
