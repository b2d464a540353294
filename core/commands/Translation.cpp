#include "commands/Translation.h"

#include "CommandProgress.h"
#include "CoreText.h"
#include "Error.h"
#include "WindowState.h"
#include "commands/PhraseFit.h"
#include "data/IntegerText.h"
#include "data/PhraseState.h"
#include "data/SqlDialect.h"
#include "data/SqliteHandle.h"
#include "data/StoreError.h"
#include "data/Transaction.h"
#include "regex/CodePageBytes.h"
#include "text/ScriptFile.h"
#include "translate/ReadBack.h"
#include "translate/TranslatedPath.h"
#include "translate/TranslationRun.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <exception>
#include <functional>
#include <optional>

namespace lexifold {

namespace {

bool IsBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= u' '; });
}

bool IsAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// A translation of nothing but blanks and control characters counts as missing, unless a
// person marked it translated (a blank thousands separator).
QString PhraseTranslation(const QString &srcWord, const QString &dstWord, TPhraseState state)
{
    return IsBlank(dstWord) && state != TPhraseState::Translated ? srcWord : dstWord;
}

// The current file's phrases as a run writes them, in the run's order.
QList<TWrittenPhrase> WrittenPhrases(TDM &dm)
{
    return TWrittenPhrases(dm).Of(dm.ProductsList.FieldAsString(QStringLiteral("id")).toLongLong(),
                                  dm.FileName.FieldAsString(QStringLiteral("id")).toLongLong());
}

} // namespace

namespace {

constexpr auto kWrittenPhrasesSql = "select Token, SrcWord, DstWord, State from WordsList"
                                    " where ProductID=? and FileNameID=? and Obsolete=0 order by id";

QString ColumnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

} // namespace

TWrittenPhrases::TWrittenPhrases(TDM &dm) : m_dm(dm), m_handle(SqliteHandle(dm.Conn)) {}

TWrittenPhrases::~TWrittenPhrases()
{
    sqlite3_finalize(m_statement);
}

QList<TWrittenPhrase> TWrittenPhrases::Of(qint64 project, qint64 file)
{
    QList<TWrittenPhrase> phrases;
    const auto add = [&phrases](QString token, QString srcWord, const QString &dstWord, TPhraseState state) {
        QString translation = PhraseTranslation(srcWord, dstWord, state);
        phrases.append({std::move(token), std::move(srcWord), std::move(translation)});
    };
    // On SQLite the rows are read on the handle: a run reads every phrase of a project, and
    // Qt SQL's variants for each value cost more than the rest of the reading.
    if (m_handle) {
        if (!m_statement)
            m_statement = PrepareOnHandle(m_dm.Conn, m_handle, QLatin1String(kWrittenPhrasesSql));
        sqlite3_reset(m_statement);
        sqlite3_bind_int64(m_statement, 1, project);
        sqlite3_bind_int64(m_statement, 2, file);
        int result;
        while ((result = sqlite3_step(m_statement)) == SQLITE_ROW)
            add(ColumnText(m_statement, 0), ColumnText(m_statement, 1), ColumnText(m_statement, 2),
                PhraseStateOf(sqlite3_column_int(m_statement, 3)));
        sqlite3_reset(m_statement);
        if (result != SQLITE_DONE)
            throw HandleError(m_dm.Conn, m_handle);
        return phrases;
    }
    if (!m_prepared) {
        m_query = QSqlQuery(m_dm.Conn);
        DialectOf(m_dm.Conn).PrepareSelect(m_query);
        if (!m_query.prepare(QLatin1String(kWrittenPhrasesSql)))
            throw StoreError(m_dm.Conn, m_query.lastError());
        m_prepared = true;
    }
    m_query.bindValue(0, project);
    m_query.bindValue(1, file);
    if (!m_query.exec())
        throw StoreError(m_dm.Conn, m_query.lastError());
    while (m_query.next())
        add(m_query.value(0).toString(), m_query.value(1).toString(), m_query.value(2).toString(),
            PhraseStateOf(m_query.value(3)));
    m_query.finish();
    return phrases;
}

TScriptEncoding SavedEncoding(const TScriptEncoding &source, const QString &sourceText, const QString &projectCodePage)
{
    // A pure-ASCII source reads as UTF-8, but a project that names its code page wants its
    // translations in that code page.
    if (!projectCodePage.isEmpty() && source.FUtf8 && !source.FBom && IsAscii(sourceText))
        return TScriptEncoding{false, false, projectCodePage};
    return source;
}

namespace {

// What the read-back needs of the source: nothing for an unchanged copy, which reads back as
// its source whatever the expression (even one that does not compile, after a failed run);
// otherwise the pairs the expression reads from it.
std::optional<QList<TReadPair>> SourcePairs(TWindowState &state, const QString &source, bool unchanged)
{
    if (unchanged)
        return std::nullopt;
    return ReadPairs(state.FRegExpr, state.View().ExpressionText(), source);
}

void CheckReadBack(TWindowState &state, const QString &fileName, const std::optional<QList<TReadPair>> &source,
                   const QString &translation)
{
    if (!source)
        return;
    const TMainView &view = state.View();
    const QList<TReadPair> translated = ReadPairs(state.FRegExpr, view.ExpressionText(), translation);
    const QList<TReadBackProblem> problems = ReadBackProblems(*source, translated, translation,
                                                              WrittenPhrases(state.DM), view.UseToken(),
                                                              ExpressionEscaping(state.DM));
    if (!problems.isEmpty())
        throw TReadBackError(fileName, problems);
}

// Where the current file's translation is saved; raises when there is none to save.
QString SavePath(TDM &dm)
{
    const QString file = dm.FileName.IsOpen() ? dm.FileName.FieldAsString(QStringLiteral("id")) : QString();
    if (!IsIntegerText(file))
        throw Error(TCoreText::tr("There is nothing to save: choose a file of the project first."));
    if (dm.TranslatedFileId != file)
        throw Error(TCoreText::tr("There is no translation of %1 to save: translate it first (\"Translate\").")
                        .arg(dm.FileName.FieldAsString(QStringLiteral("FileName"))));
    const Dataset &project = dm.ProductsList;
    return TranslatedFilePath(dm.FileName.FieldAsString(QStringLiteral("FilePath")),
                              dm.FileName.FieldAsString(QStringLiteral("FileName")),
                              project.FieldAsString(QStringLiteral("SrcPath")),
                              project.FieldAsString(QStringLiteral("DstPath")),
                              project.FieldAsString(QStringLiteral("ReplaceWord")),
                              project.FieldAsString(QStringLiteral("ForWord")));
}

// Runs the current file's phrases over a copy of the source view, which the translation view
// shows meanwhile (what a failed run leaves); begin runs once the run holds that copy, finish
// takes the working text, both while the run's guards hold. False, running nothing, without a
// current file.
bool RunPhrases(TWindowState &state, const std::function<void()> &begin,
                const std::function<void(TWorkingText &)> &finish)
{
    TMainView &view = state.View();
    // The closing steps of a run, taken also when an error ends it.
    const auto resetProgress = qScopeGuard([&view] {
        view.SetProgress(0);
        view.SetProgressText(QString());
    });
    TBusyGuard busy(state.DM);
    std::optional<TTranslationRun> run = StartTranslation(state);
    if (!run)
        return false;
    view.SetTranslationText(run->Source);
    TRegExpr engine;
    engine.SetHighBytes(run->HighBytes);
    TWorkingText text(engine, run->Expression, std::exchange(run->Source, QString()));
    begin();
    const int count = int(run->Phrases.size());
    view.SetProgressRange(0, count - 1);
    int shown = 0; // the hundredth of the phrases said last in words
    ReplacePhrases(text, run->Phrases, run->UseToken, [&view, count, &shown](int done) {
        view.ProcessEvents();
        view.SetProgress(done - 1);
        if (NextHundredth(done, count, shown))
            view.SetProgressText(ProgressDoneText(TProgressUnit::Phrases, done, count));
        return true;
    });
    engine.SetInputString(QString()); // so that only the working text holds what it works on
    finish(text);
    return true;
}

} // namespace

void ReadBackTranslation(TWindowState &state, const QString &fileName)
{
    const QString source = state.View().SourceText();
    const QString translation = state.View().TranslationText();
    CheckReadBack(state, fileName, SourcePairs(state, source, translation == source), translation);
}

std::optional<TTranslationRun> StartTranslation(TWindowState &state)
{
    TDM &dm = state.DM;
    TMainView &view = state.View();
    const QString project = dm.ProductsList.IsOpen() ? dm.ProductsList.FieldAsString(QStringLiteral("id")) : QString();
    const QString file = dm.FileName.IsOpen() ? dm.FileName.FieldAsString(QStringLiteral("id")) : QString();
    if (!IsIntegerText(project) || !IsIntegerText(file))
        return std::nullopt;
    // An empty view where a file could not be read would translate to an empty file.
    if (dm.UnreadFileId == file)
        throw Error(TCoreText::tr("%1 could not be read, so there is nothing to translate.").arg(dm.CurrentFilePath()));
    TTranslationRun run;
    run.FileId = file;
    run.Expression = view.ExpressionText();
    run.HighBytes = CodePageHighBytes(dm.ProjectEncoding());
    run.Source = view.SourceText();
    run.UseToken = view.UseToken();
    run.Phrases = WrittenPhrases(dm);
    dm.TranslatedFileId = file;
    return run;
}

std::optional<QString> RunTranslation(const TTranslationRun &run, const TRunStep &step)
{
    TRegExpr engine;
    engine.SetHighBytes(run.HighBytes);
    TWorkingText text(engine, run.Expression, run.Source);
    if (!ReplacePhrases(text, run.Phrases, run.UseToken, step))
        return std::nullopt;
    return text.Take();
}

void ShowTranslation(TWindowState &state, const TTranslationRun &run, const QString &text)
{
    if (state.DM.TranslatedFileId == run.FileId)
        state.View().SetTranslationText(text);
}

void TranslateScriptOrFail(TWindowState &state)
{
    RunPhrases(
        state, [] {}, [&state](TWorkingText &text) { state.View().SetTranslationText(text.Take()); });
}

namespace {

// The run of translate --stdout: before the first phrase it reads what the read-back needs of the
// source view (the pairs it compares) and empties the source view, so the working text is the
// source's only copy and the run works in its memory. The translation view then holds the
// translation, read back; a refusal names the current file. False, running nothing, without a
// current file.
bool RunHoldingTheFileOnce(TWindowState &state)
{
    TDM &dm = state.DM;
    TMainView &view = state.View();
    std::optional<QList<TReadPair>> source;
    std::exception_ptr unread; // why the source's pairs could not be read
    bool changed = false;
    const auto begin = [&] {
        {
            const QString sourceText = view.SourceText();
            try {
                source = SourcePairs(state, sourceText, false);
            } catch (const Error &) {
                unread = std::current_exception(); // an error only if the text changes
            }
        }
        state.FRegExpr.SetInputString(QString());
        view.SetTranslationText(QString());
        view.SetSourceText(QString());
        dm.SourceFileId.clear();
    };
    const bool ran = RunPhrases(state, begin, [&](TWorkingText &text) {
        changed = text.Changed();
        view.SetTranslationText(text.Take());
    });
    if (!ran)
        return false;
    const QString name = dm.CurrentFilePath();
    // A text no replacement changed is the source's copy, which reads back as its source.
    if (changed && unread)
        std::rethrow_exception(unread);
    CheckReadBack(state, name, changed ? source : std::nullopt, view.TranslationText());
    return true;
}

} // namespace

QString TranslateAndReadBack(TWindowState &state)
{
    if (!RunHoldingTheFileOnce(state))
        ReadBackTranslation(state, state.DM.CurrentFilePath());
    return state.View().TranslationText();
}

void TranslateFile(TWindowState &state)
{
    if (state.DM.FBusy)
        return;
    TranslateScript(state);
    if (state.View().Autosave())
        SaveTranslated(state);
}

void TranslateScript(TWindowState &state)
{
    try {
        TranslateScriptOrFail(state);
    } catch (...) {
        // A failed run ends silently; the translation view keeps what it held at that moment.
    }
}

QString ReplacePhrase(TWindowState &state, QString text, const QString &srcWord, const QString &translation,
                      const QString &token, bool useToken, bool *changed)
{
    state.FollowProjectCodePage();
    return ReplacePhraseIn(state.FRegExpr, state.View().ExpressionText(), std::move(text), srcWord, translation, token,
                           useToken, changed);
}

QString SaveTranslated(TWindowState &state)
{
    const QString path = SavePath(state.DM);
    const QString source = state.View().SourceText();
    const QString translation = state.View().TranslationText();
    const TScriptEncoding encoding = SavedEncoding(state.DM.SourceEncoding, source, state.DM.ProjectEncoding());
    CheckReadBack(state, path, SourcePairs(state, source, translation == source), translation);
    WriteScriptFile(path, translation, encoding);
    return path;
}

} // namespace lexifold
