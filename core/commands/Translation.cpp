#include "commands/Translation.h"

#include "CoreText.h"
#include "Error.h"
#include "WindowState.h"
#include "commands/PhraseFit.h"
#include "data/IntegerText.h"
#include "data/PhraseState.h"
#include "data/Transaction.h"
#include "regex/CodePageBytes.h"
#include "text/SaveRun.h"
#include "translate/ReadBack.h"
#include "translate/TranslatedPath.h"
#include "translate/TranslationRun.h"

#include <QScopeGuard>
#include <QSqlQuery>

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
    QList<TWrittenPhrase> phrases;
    QSqlQuery query = dm.Select(QStringLiteral("select Token, SrcWord, DstWord, State from WordsList"
                                               " where ProductID=? and FileNameID=? and Obsolete=0 order by id"),
                                {dm.ProductsList.FieldAsString(QStringLiteral("id")),
                                 dm.FileName.FieldAsString(QStringLiteral("id"))});
    while (query.next()) {
        const QString srcWord = query.value(1).toString();
        phrases.append({query.value(0).toString(), srcWord,
                        PhraseTranslation(srcWord, query.value(2).toString(), PhraseStateOf(query.value(3)))});
    }
    return phrases;
}

} // namespace

void ReadBackTranslation(TWindowState &state, const QString &fileName)
{
    const TMainView &view = state.View();
    // An unchanged copy reads back as its source whatever the expression (even one that does
    // not compile, after a failed run).
    if (view.TranslationText() == view.SourceText())
        return;
    const QString expression = view.ExpressionText();
    const QList<TReadPair> source = ReadPairs(state.FRegExpr, expression, view.SourceText());
    const QList<TReadPair> translated = ReadPairs(state.FRegExpr, expression, view.TranslationText());
    const QList<TReadBackProblem> problems = ReadBackProblems(source, translated, view.TranslationText(),
                                                              WrittenPhrases(state.DM), view.UseToken(),
                                                              ExpressionEscaping(state.DM));
    if (!problems.isEmpty())
        throw TReadBackError(fileName, problems);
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
    view.SetTranslationText(run.Source);
    dm.TranslatedFileId = file;
    return run;
}

std::optional<QString> RunTranslation(const TTranslationRun &run, const TRunStep &step)
{
    TRegExpr engine;
    engine.SetHighBytes(run.HighBytes);
    return TranslateText(engine, run.Expression, run.Source, run.Phrases, run.UseToken, step);
}

void ShowTranslation(TWindowState &state, const TTranslationRun &run, const QString &text)
{
    if (state.DM.TranslatedFileId == run.FileId)
        state.View().SetTranslationText(text);
}

void TranslateScriptOrFail(TWindowState &state)
{
    TMainView &view = state.View();
    // The closing steps of a run, taken also when an error ends it.
    const auto resetProgress = qScopeGuard([&view] { view.SetProgress(0); });
    TBusyGuard busy(state.DM);
    const std::optional<TTranslationRun> run = StartTranslation(state);
    if (!run)
        return;
    view.SetProgressRange(0, int(run->Phrases.size()) - 1);
    const std::optional<QString> text = RunTranslation(*run, [&view](int done) {
        view.ProcessEvents();
        view.SetProgress(done - 1);
        return true;
    });
    ShowTranslation(state, *run, *text);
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

QString ReplacePhrase(TWindowState &state, const QString &text, const QString &srcWord, const QString &translation,
                      const QString &token, bool useToken)
{
    state.FollowProjectCodePage();
    return ReplacePhraseIn(state.FRegExpr, state.View().ExpressionText(), text, srcWord, translation, token, useToken);
}

QString SaveTranslated(TWindowState &state)
{
    TDM &dm = state.DM;
    const QString file = dm.FileName.IsOpen() ? dm.FileName.FieldAsString(QStringLiteral("id")) : QString();
    if (!IsIntegerText(file))
        throw Error(TCoreText::tr("There is nothing to save: choose a file of the project first."));
    if (dm.TranslatedFileId != file)
        throw Error(TCoreText::tr("There is no translation of %1 to save: translate it first (\"Translate\").")
                        .arg(dm.FileName.FieldAsString(QStringLiteral("FileName"))));
    const Dataset &project = dm.ProductsList;
    const QString path = TranslatedFilePath(dm.FileName.FieldAsString(QStringLiteral("FilePath")),
                                            dm.FileName.FieldAsString(QStringLiteral("FileName")),
                                            project.FieldAsString(QStringLiteral("SrcPath")),
                                            project.FieldAsString(QStringLiteral("DstPath")),
                                            project.FieldAsString(QStringLiteral("ReplaceWord")),
                                            project.FieldAsString(QStringLiteral("ForWord")));
    TScriptEncoding encoding = dm.SourceEncoding;
    // A pure-ASCII source reads as UTF-8, but a project that names its code page wants its
    // translations in that code page.
    const QString codePage = dm.ProjectEncoding();
    if (!codePage.isEmpty() && encoding.FUtf8 && !encoding.FBom && IsAscii(state.View().SourceText()))
        encoding = TScriptEncoding{false, false, codePage};
    ReadBackTranslation(state, path);
    if (state.SaveRun)
        state.SaveRun->Write(path, state.View().TranslationText(), encoding);
    else
        WriteScriptFile(path, state.View().TranslationText(), encoding);
    return path;
}

} // namespace lexifold
