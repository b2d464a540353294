#include "translate/Dictionary.h"

#include "Error.h"
#include "WindowState.h"
#include "translate/StoredTranslations.h"

namespace lexifold {

namespace {

const QString kSrcWord = QStringLiteral("SrcWord");
const QString kDstWord = QStringLiteral("DstWord");

void RequirePhraseList(const TDM &dm)
{
    if (!dm.WordsList.IsOpen())
        throw Error(QStringLiteral("There are no phrases to work on: choose a project and one of its files first."));
}

// The closing steps of a walk, taken on success and when an error ends it. A command creates
// them in the order of its opening steps, so they run in reverse.
class TBusyGuard {
public:
    explicit TBusyGuard(TDM &dm) : m_dm(dm) { m_dm.FBusy = true; }
    ~TBusyGuard() { m_dm.FBusy = false; }
    TBusyGuard(const TBusyGuard &) = delete;
    TBusyGuard &operator=(const TBusyGuard &) = delete;

private:
    TDM &m_dm;
};

class TControlsGuard {
public:
    explicit TControlsGuard(Dataset &dataset) : m_dataset(dataset) { m_dataset.DisableControls(); }
    ~TControlsGuard() { m_dataset.EnableControls(); }
    TControlsGuard(const TControlsGuard &) = delete;
    TControlsGuard &operator=(const TControlsGuard &) = delete;

private:
    Dataset &m_dataset;
};

// Sets the current phrase's translation and posts it; true when the translation changed.
bool PostTranslation(Dataset &words, const QString &translation)
{
    const bool changed = words.FieldAsString(kDstWord) != translation;
    words.SetFieldAsString(kDstWord, translation);
    words.Post();
    return changed;
}

} // namespace

int Autotranslate1Click(TWindowState &state)
{
    TDM &dm = state.DM;
    Dataset &words = dm.WordsList;
    RequirePhraseList(dm);
    Transaction transaction(dm);
    const TStoredTranslations dictionary(dm.AllWords);
    TControlsGuard controls(words);
    TBusyGuard busy(dm);

    int changed = 0;
    words.First();
    const int count = words.RecordCount();
    for (int i = 0; i < count; ++i) {
        const QString source = words.FieldAsString(kSrcWord);
        if (!IsBlankText(source)) {
            if (const QString *translation = dictionary.Find(source)) {
                if (!words.IsEditing())
                    words.Edit();
                changed += PostTranslation(words, *translation);
            }
        }
        words.Next();
    }
    return changed;
}

int Fillthegaps1Click(TWindowState &state)
{
    TDM &dm = state.DM;
    Dataset &words = dm.WordsList;
    RequirePhraseList(dm);
    Transaction transaction(dm);
    TControlsGuard controls(words);

    int changed = 0;
    words.First();
    const int count = words.RecordCount();
    for (int i = 0; i < count; ++i) {
        if (!words.IsEditing())
            words.Edit();
        // Only an exactly empty translation is a gap; one of blanks was put there on purpose.
        if (words.IsEditing() && words.FieldAsString(kDstWord).isEmpty())
            changed += PostTranslation(words, words.FieldAsString(kSrcWord));
        // An edit entered without a change ends at the move without a write.
        words.Next();
    }
    return changed;
}

} // namespace lexifold
