#include "translate/Dictionary.h"

#include "Error.h"
#include "WindowState.h"
#include "translate/CaseInsensitiveIndex.h"

namespace lexifold {

namespace {

const QString kSrcWord = QStringLiteral("SrcWord");
const QString kDstWord = QStringLiteral("DstWord");

// Blank as the trimming of the phrase texts sees it: nothing but blanks and control characters.
bool IsBlank(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > u' ')
            return false;
    }
    return true;
}

void RequirePhraseList(const TDM &dm)
{
    if (!dm.WordsList.IsOpen())
        throw Error(QStringLiteral("There are no phrases to work on: choose a project and one of its files first."));
}

// The closing steps of a walk, taken on success and when an error ends it. Declared in the
// order of the opening steps, so they undo them in reverse.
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

// Opens the dictionary (every stored phrase of every project, in id order) for one run and
// closes it again at the end, so the run sees the store as it stood when it began.
class TDictionary {
public:
    explicit TDictionary(Dataset &allWords) : m_allWords(allWords)
    {
        m_allWords.Close();
        m_allWords.SetSQL(QStringLiteral("select id, SrcWord, DstWord from WordsList order by id"));
        m_allWords.Open();
    }
    ~TDictionary() { m_allWords.Close(); }
    TDictionary(const TDictionary &) = delete;
    TDictionary &operator=(const TDictionary &) = delete;

    /// The first translation, in id order, of each source text; blank translations are
    /// skipped so that a phrase does not find itself or another untranslated copy.
    TCaseInsensitiveIndex<QString> Translations() const
    {
        const int src = int(m_allWords.FieldNames().indexOf(kSrcWord));
        const int dst = int(m_allWords.FieldNames().indexOf(kDstWord));
        const int rows = m_allWords.RecordCount();
        TCaseInsensitiveIndex<QString> index;
        index.Reserve(rows);
        for (int row = 0; row < rows; ++row) {
            const QString translation = m_allWords.Value(row, dst).toString();
            if (!IsBlank(translation))
                index.Insert(m_allWords.Value(row, src).toString(), translation);
        }
        return index;
    }

private:
    Dataset &m_allWords;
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
    const TDictionary dictionary(dm.AllWords);
    TControlsGuard controls(words);
    TBusyGuard busy(dm);

    const TCaseInsensitiveIndex<QString> translations = dictionary.Translations();
    int changed = 0;
    words.First();
    const int count = words.RecordCount();
    for (int i = 0; i < count; ++i) {
        const QString source = words.FieldAsString(kSrcWord);
        if (!IsBlank(source)) {
            if (const QString *translation = translations.Find(source)) {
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
