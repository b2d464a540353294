#pragma once

#include "data/SqliteHandle.h"
#include "text/ScriptFile.h"
#include "translate/TranslationRun.h"

#include <QSqlQuery>

#include <QString>

#include <optional>

namespace lexifold {

class TDM;
class TWindowState;

/// The phrases of one file as a run writes them (a translation of nothing but blanks counts as
/// missing unless marked translated), in id order, obsolete ones left out; one prepared
/// statement serves the files of a whole run.
class TWrittenPhrases {
public:
    explicit TWrittenPhrases(TDM &dm);
    ~TWrittenPhrases();
    TWrittenPhrases(const TWrittenPhrases &) = delete;
    TWrittenPhrases &operator=(const TWrittenPhrases &) = delete;
    QList<TWrittenPhrase> Of(qint64 project, qint64 file);

private:
    TDM &m_dm;
    sqlite3 *m_handle = nullptr; // the store's own handle, on SQLite
    sqlite3_stmt *m_statement = nullptr;
    bool m_prepared = false;
    QSqlQuery m_query;
};

/// The encoding a translation is saved in: the source file's, except that a pure-ASCII source
/// of a project that names its code page is saved in that code page.
TScriptEncoding SavedEncoding(const TScriptEncoding &source, const QString &sourceText, const QString &projectCodePage);

/// What a translation run of the current file works on, read from the store and the view: the
/// run itself (RunTranslation) touches neither, so it may go on while the window is used.
struct TTranslationRun {
    QString FileId;
    QString Expression;
    QString HighBytes; // what the project's code page makes of \xNN (CodePageHighBytes)
    QString Source;
    bool UseToken = false;
    QList<TWrittenPhrase> Phrases; // the file's phrases that are not obsolete, in id order
};

/// Begins a run of the current file: reads what it works on and makes the file the translated
/// one. Empty when no file is chosen; raises when the file could not be read.
std::optional<TTranslationRun> StartTranslation(TWindowState &state);
/// The run's text with an engine of its own, on any thread (see ReplacePhrases); empty when a
/// step stopped it; raises the engine's errors.
std::optional<QString> RunTranslation(const TTranslationRun &run, const TRunStep &step);
/// Shows a finished run's text in the translation view, unless another run began meanwhile.
void ShowTranslation(TWindowState &state, const TTranslationRun &run, const QString &text);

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

/// TranslateScriptOrFail, then ReadBackTranslation naming the current file's path, for one file
/// that may be large: once the run has read what the read-back needs of the source view (the
/// pairs it compares), the source view is emptied, so the run works in the source's own memory
/// and a large file is not held twice. Returns the translation.
QString TranslateAndReadBack(TWindowState &state);

/// The text with group 2 of every match of the phrase's pattern (BuildTranslationPattern), left
/// to right, replaced by the translation with its line breaks written as the place's own (see
/// FitLineBreaks); text a replacement inserted is not searched again. A text handed over
/// unshared is changed in its own memory. changed, when given, is set when a replacement put
/// in other text than it took out.
QString ReplacePhrase(TWindowState &state, QString text, const QString &srcWord, const QString &translation,
                      const QString &token, bool useToken, bool *changed = nullptr);

/// Reads the translation view back with the expression and raises a TReadBackError, naming
/// fileName, unless it gives the source view's tokens in order, each with its source phrase or
/// a translation of the current file's phrases.
void ReadBackTranslation(TWindowState &state, const QString &fileName);

/// "Save translated": writes the translation view for the current file into the destination
/// folder, in the encoding SavedEncoding gives; returns the path written. A translation that does not read back is not written
/// (TReadBackError).
QString SaveTranslated(TWindowState &state);

} // namespace lexifold
