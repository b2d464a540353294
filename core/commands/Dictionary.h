#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace lexifold {

class TStoredTranslations;
class TWindowState;

// The dictionary commands work on the phrase list (the current file's phrases) and post each
// change through it, so the phrase writers store it. Each runs in one transaction that is
// committed also when an error ends it (a commit that fails is raised); every error leaves
// FBusy clear, the phrase list's controls enabled and the dictionary closed. Each holds the
// navigation cascade for its walk and runs the phrase handler once at its end, so a walk costs
// the same on every page.

/// "Auto translate": gives each phrase that is not translated yet the first translated stored
/// phrase, in id order, of a project of the same target language (of any project when the
/// current one has none), whose source text equals its own (letter case ignored) and is not
/// blank; such a phrase needs review. Returns the number of translations changed.
int AutoTranslate(TWindowState &state);

/// "Auto translate" with a dictionary the caller read, so that a run over many files reads
/// and indexes the store once. Its own posts never change what the dictionary answers (a
/// phrase takes the very translation that its text finds), so one dictionary for all files
/// gives what a dictionary read anew for each file would.
int AutoTranslate(TWindowState &state, const TStoredTranslations &dictionary);

/// A phrase the fuzzy memory is asked for: its source text, and its id so that it is not
/// offered to itself.
struct TFuzzyAsk {
    QString source;
    qint64 phraseId = 0;
};

/// The fuzzy memory as "Auto translate" asks it: `find` gives the translation it offers for a
/// phrase, nothing when no suggestion is good enough; `prepare`, where there is one, is told
/// every phrase of the list that `find` will be asked for before the first, so that the memory
/// can work on them all at once.
struct TFuzzyLookup {
    std::function<void(const QList<TFuzzyAsk> &asks)> prepare;
    std::function<std::optional<QString>(const TFuzzyAsk &ask)> find;
};

/// How many translations "Auto translate" took from equal source texts and from the memory.
struct TAutoTranslated {
    int exact = 0;
    int fuzzy = 0;
};

/// "Auto translate" with the fuzzy memory: as above, and then each phrase still untranslated
/// takes what `fuzzy` offers, as needs review.
TAutoTranslated AutoTranslate(TWindowState &state, const TStoredTranslations &dictionary, const TFuzzyLookup &fuzzy);

/// "Fill the gaps": gives each phrase without translation its own source text, to be reviewed;
/// returns the number of translations changed.
int FillGaps(TWindowState &state);

/// "Import to dictionary...": reads an already translated copy of the file (path from the
/// open-file dialog, nullopt when it was cancelled) and gives each phrase the copy's phrase
/// with the same token (TTokenMatcher: exactly, else in another letter case), as translated;
/// returns the number of translations changed.
int ImportTranslations(TWindowState &state, const std::optional<QString> &path);

/// "Add new phrases from file...": reads another version of the file (nullopt: the dialog was
/// cancelled) and adds to the current file the phrases whose tokens it does not hold yet
/// (TTokenMatcher: exactly, else in another letter case); returns the number of phrases added.
int AddNewPhrases(TWindowState &state, const std::optional<QString> &path);
} // namespace lexifold
