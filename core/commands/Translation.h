#pragma once

#include "data/PhraseState.h"
#include "text/ScriptFile.h"
#include "translate/ReadBack.h"

#include <QSqlQuery>
#include <QString>

namespace lexifold {

class TDM;
class TWindowState;

/// The translation a run writes for a phrase: one of nothing but blanks and control characters
/// counts as missing (the source text is written), unless a person marked it translated (a blank
/// thousands separator).
QString WrittenTranslation(const QString &srcWord, const QString &dstWord, TPhraseState state);

/// The phrases of one file as a run writes them, in the run's order (id order), obsolete ones
/// left out; one prepared statement serves the files of a whole run.
class TWrittenPhrases {
public:
    explicit TWrittenPhrases(TDM &dm);
    QList<TWrittenPhrase> Of(const QVariant &project, const QVariant &file);

private:
    TDM &m_dm;
    bool m_prepared = false;
    QSqlQuery m_query;
};

/// "Translate": runs TranslateScript unless a run is under way, then saves when "Autosave after
/// translation" is ticked (a save error reaches the caller).
void TranslateFile(TWindowState &state);

/// Copies the source view into the translation view and replaces, phrase by phrase in id order,
/// every place the phrase's pattern recognises by its translation. Uses the current file's
/// phrases. Never raises: a failed run leaves the plain copy of the source text.
void TranslateScript(TWindowState &state);

/// TranslateScript that raises the error which ended the run, for callers that must not
/// report a failed run as done (the command line).
void TranslateScriptOrFail(TWindowState &state);

/// TranslateScriptOrFail, then SaveTranslated, for a single file that may be large: once the
/// run has read what the save needs of the source view (the encoding to write, the pairs the
/// read-back compares), the source view is emptied, so the run works in the source's own memory
/// and a large file is not held twice. Returns the path written.
QString TranslateAndSave(TWindowState &state);

/// ReplacePhrase (translate/TextTranslation.h) with the state's engine, in the project's code
/// page, over the view's expression.
QString ReplacePhrase(TWindowState &state, QString text, const QString &srcWord, const QString &translation,
                      const QString &token, bool useToken, bool *changed = nullptr);

/// Reads the translation view back with the expression and raises a TReadBackError, naming
/// fileName, unless it gives the source view's tokens in order, each with its source phrase or
/// a translation of the current file's phrases.
void ReadBackTranslation(TWindowState &state, const QString &fileName);

/// The encoding a translation is saved in: the source file's, except that a pure-ASCII source
/// of a project that names its code page is saved in that code page.
TScriptEncoding SavedEncoding(const TScriptEncoding &source, const QString &sourceText, const QString &projectCodePage);

/// "Save translated": writes the translation view for the current file into the destination
/// folder, in the encoding SavedEncoding gives; returns the path written. A translation that does not read back is not written
/// (TReadBackError).
QString SaveTranslated(TWindowState &state);

} // namespace lexifold
