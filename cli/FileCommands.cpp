// scan, files, phrases, set-translation, delete-phrases

#include "CliContext.h"
#include "CliText.h"
#include "Commands.h"
#include "Table.h"
#include "commands/PhraseFit.h"
#include "commands/ScanCommand.h"
#include "data/EChangedElsewhere.h"
#include "data/PhraseState.h"
#include "text/TextDiff.h"

#include <QSqlQuery>

namespace lexifold {

namespace {

// The search options as the seven check boxes show them, with the box's caption.
struct TScanOption {
    // The name without its leading dashes, as the option parser wants it.
    const char *option;
    TOptionsKind kind;
    // Kept in the source language: QT_TRANSLATE_NOOP only marks the text for the translation
    // tools, and ScanCommand() passes it to TCliText::tr(). The context named in the macro must
    // stay "TCliText", or tr() would not find the translation.
    const char *help;
};
// ScanCommand() goes through this table twice, first to declare the options and then to read them.
// A row added here is therefore both offered and obeyed without further code.
const TScanOption scanOptions[] = {
    {"no-subfolders", TOptionsKind::okIncludeSubfolder,
     QT_TRANSLATE_NOOP("TCliText", "Without \"Include Subfolders\".")},
    {"no-readonly", TOptionsKind::okLookForReadOnlyFile,
     QT_TRANSLATE_NOOP("TCliText", "Without \"Look for ReadOnly Files\".")},
    {"no-hidden", TOptionsKind::okLookForHiddenFile,
     QT_TRANSLATE_NOOP("TCliText", "Without \"Look for Hidden Files\".")},
    {"no-system", TOptionsKind::okLookForSystemFile,
     QT_TRANSLATE_NOOP("TCliText", "Without \"Look For System Files\".")},
    {"no-directories", TOptionsKind::okLookForDirectory,
     QT_TRANSLATE_NOOP("TCliText", "Without \"Look For Directorys\".")},
    {"no-archive", TOptionsKind::okLookForArchiveFile,
     QT_TRANSLATE_NOOP("TCliText", "Without \"Look For Archive Files\".")},
    {"no-any", TOptionsKind::okLookForAnyFile, QT_TRANSLATE_NOOP("TCliText", "Without \"Look For Any Files\".")},
};

// A function, not a constant: its help is translated once main() has chosen the language.
QCommandLineOption FileOption()
{
    return {QStringLiteral("file"), TCliText::tr("The id of one file of the project."), QStringLiteral("FILE-ID")};
}

// The current project's mask as the cascade shows it: its first row of the mask table.
QString StoredMask(TCliContext &ctx)
{
    // The order by id settles which row counts when a project has several masks: the one with the
    // lowest id. Without a row the mask is empty.
    QSqlQuery query = ctx.DM().Select(QStringLiteral("select FileExt from Search where ProductID=? order by id"),
                                      {ctx.DM().ProductsList.FieldAsString(QStringLiteral("id"))});
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace

int ScanCommand(TCliContext &ctx, const QStringList &argv)
{
    QList<QCommandLineOption> options{{QStringLiteral("mask"),
                                       TCliText::tr("The mask for this scan (default: the project's)."),
                                       QStringLiteral("MASK")}};
    for (const TScanOption &o : scanOptions)
        options.append(QCommandLineOption(QLatin1String(o.option), TCliText::tr(o.help)));
    auto args = ctx.Parse(QStringLiteral("scan PROJECT"),
                          TCliText::tr("Adds the files of the project's source folder to its file list."), argv,
                          options, 1, 1, {ProjectArgumentHelp()});
    ctx.Open();
    if (ctx.DM().WritesInBulk()) {
        // The scan writes its rows by its own statements and nothing here shows a list: the
        // project's lists stay closed (a large file list is not read, nor are the rows found
        // added to it), and its mask is read from the store.
        ctx.ChooseProject(args->positional[0]);
        // ChooseProject() leaves the lists closed, so the mask has to be fetched here. It is set
        // before --mask is looked at, so that the option can still replace it.
        ctx.View.Mask = StoredMask(ctx);
    } else {
        ctx.SelectProject(args->positional[0]); // the rows are posted through the file list
    }
    // The options are all negative, so the set starts full and each one given takes its kind out:
    // --no-hidden --no-system removes those two and leaves the rest on.
    TOptions set = TEasyFileSearch::AllOptions();
    for (const TScanOption &o : scanOptions) {
        if (args->Has(QLatin1String(o.option)))
            set.Exclude(o.kind);
    }
    ctx.View.Options = set.Bits();
    // Must come after the project is chosen, since choosing it sets the project's own mask in the
    // view and would overwrite this one.
    if (args->Has(QStringLiteral("mask")))
        ctx.View.Mask = args->Value(QStringLiteral("mask")); // for this scan only, not stored
    // The scan is given only the state, so the mask and the options have to be in the view by now.
    // Its counts are printed even when a folder failed; the failure shows in the exit status, 2
    // instead of 0.
    const TScanResult result = ScanFiles(ctx.State);
    TTable table({"files", "folders"});
    table.AddRow({QString::number(result.FilesAdded), QString::number(result.FoldersAdded)});
    ctx.Print(table.Text(ctx.Json));
    // What was found is stored; a walk that stopped early is still a failure for scripts.
    return result.FailedFolder.isEmpty() ? 0 : 2;
}

int FilesCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("files PROJECT"), TCliText::tr("Lists the project's files."), argv, {}, 1, 1,
                          {ProjectArgumentHelp()});
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    // The id is bound as a value and not pasted into the text. The order by id keeps the output
    // the same from one call to the next as long as the list does not change.
    QSqlQuery query = ctx.DM().Select(QStringLiteral(
                                          "select id, FilePath, FileName from FileName where ProductID=? order by id"),
                                      {ctx.DM().ProductsList.FieldAsString(QStringLiteral("id"))});
    TTable table({"id", "path", "name"});
    while (query.next())
        table.AddRow({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    ctx.Print(table.Text(ctx.Json));
    return 0;
}

int PhrasesCommand(TCliContext &ctx, const QStringList &argv)
{
    const QCommandLineOption changed(QStringLiteral("changed"),
                                     TCliText::tr(
                                         "Only phrases whose source text changed since their translation, with the "
                                         "source before and the changes marked [-removed-]{+added+}."));
    const QCommandLineOption obsolete(QStringLiteral("obsolete"),
                                      TCliText::tr(
                                          "Only obsolete phrases (no longer in their file; see purge-obsolete)."));
    auto args = ctx.Parse(QStringLiteral("phrases PROJECT"),
                          TCliText::tr(
                              "Lists the project's phrases (or one file's), each with its state: untranslated, "
                              "needs-review or translated. Obsolete phrases are listed only with --obsolete."),
                          argv, {FileOption(), changed, obsolete}, 1, 1, {ProjectArgumentHelp()});
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    const bool listChanged = args->Has(QStringLiteral("changed"));
    // The rows below are read by position, 0 for the id up to 6 for the previous source, so a
    // column added or moved here means changing those numbers too. The coalesce makes a missing
    // previous source an empty text.
    QString sql = QStringLiteral("select id, FileNameID, Token, SrcWord, DstWord, State, coalesce(PrevSrcWord, '')"
                                 " from vwWordsList where ProductID=? and Obsolete=?");
    // The value is either 1 or 0, so a listing holds obsolete phrases or current ones, not a mix
    // of both.
    QVariantList values{ctx.DM().ProductsList.FieldAsString(QStringLiteral("id")),
                        args->Has(QStringLiteral("obsolete")) ? 1 : 0};
    if (args->Has(QStringLiteral("file"))) {
        // Each added question mark needs its value appended at the same time, since values are
        // matched to marks by their order. The --changed condition has no mark and so adds no
        // value.
        sql += QStringLiteral(" and FileNameID=?");
        values << args->Value(QStringLiteral("file"));
    }
    if (listChanged)
        sql += QStringLiteral(" and coalesce(PrevSrcWord, '') <> ''");
    QSqlQuery query = ctx.DM().Select(sql + QStringLiteral(" order by id"), values);
    // "fits": whether the translation reads back in its file ("" without a translation, or
    // where the file no longer holds the phrase).
    TProjectFit fit(ctx.State);
    TTable table(listChanged ? QStringList{"id", "file", "token", "previous source", "source", "changes", "translation",
                                           "state", "fits"}
                             : QStringList{"id", "file", "token", "source", "translation", "state", "fits"});
    while (query.next()) {
        const QString source = query.value(3).toString();
        const QString state = PhraseStateName(PhraseStateOf(query.value(5)));
        QStringList row{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
        // The cells must follow the headings chosen above. With --changed a row gets 3 + 3 + 3 = 9
        // cells, otherwise 3 + 1 + 3 = 7.
        if (listChanged) {
            const QString previous = query.value(6).toString();
            row << previous << source << MarkedDiff(DiffWords(previous, source));
        } else {
            row << source;
        }
        const QString translation = query.value(4).toString();
        // The answer has three states: yes, no, or an empty optional when the question cannot be
        // settled, which is printed as an empty cell and not as "no".
        const std::optional<bool> fits = fit.Fits(query.value(1).toLongLong(), query.value(2).toString(), source,
                                                  translation);
        table.AddRow(row << translation << state
                         << (fits ? (*fits ? QStringLiteral("yes") : QStringLiteral("no")) : QString()));
    }
    ctx.Print(table.Text(ctx.Json));
    return 0;
}

int SetTranslationCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args
        = ctx.Parse(QStringLiteral("set-translation PHRASE-ID TEXT"),
                    TCliText::tr(
                        "Sets one phrase's translation; it is then translated (with --review: needs review). A "
                        "translation that does not fit its file is stored as given, with a warning. A phrase another "
                        "client wrote between the read and the write is left as that client stored it: its "
                        "translation is printed and the exit status is 2."),
                    argv,
                    {{QStringLiteral("review"), TCliText::tr("The translation still needs review.")},
                     {QStringLiteral("escape"),
                      TCliText::tr(
                          "Escape for the file: where the text does not fit and the expression's escaping rule makes "
                          "it fit, store it escaped (a text that fits is stored as it is).")},
                     {QStringLiteral("expect"),
                      TCliText::tr("Write only if the stored translation is still OLD (as the script read it); "
                                   "otherwise store nothing, print the stored translation and exit with status 2."),
                      QStringLiteral("OLD")}},
                    2, 2,
                    {TCliText::tr("The phrase's id (see: phrases PROJECT)."),
                     TCliText::tr("The translation, exactly as it is to be written.")});
    ctx.Open();
    ctx.SelectPhrase(args->positional[0]);
    Dataset &phrases = ctx.DM().WordsList;
    QString translation = args->positional[1];
    // Both ways of losing to another writer end here, the --expect test and the failed Post(), so
    // scripts see the same thing: the stored translation printed as the result, the explanation as
    // an error, and status 2.
    const auto refuse = [&ctx](const EChangedElsewhere &change) {
        ctx.Print(change.Theirs + u'\n');
        ctx.PrintError(change.message());
        return 2;
    };
    const QString stored = phrases.FieldAsString(QStringLiteral("DstWord"));
    // Compared exactly and before the row is put into edit mode. If the script read "Datei" and
    // the store now holds "Akte", nothing is written and "Akte" is printed.
    if (args->Has(QStringLiteral("expect")) && stored != args->Value(QStringLiteral("expect")))
        return refuse(EChangedElsewhere(phrases.FieldAsInteger(QStringLiteral("id")), stored, translation));
    TProjectFit fit(ctx.State);
    // These are taken from the row once, before it is edited, because they are needed on both
    // sides of the write: for escaping before it and for the fit test after it.
    const qint64 file = phrases.FieldAsString(QStringLiteral("FileNameID")).toLongLong();
    const QString token = phrases.FieldAsString(QStringLiteral("Token"));
    const QString srcWord = phrases.FieldAsString(QStringLiteral("SrcWord"));
    // When no escaped form is offered, value_or() keeps the text as the user gave it. It is then
    // stored like that, and the test after the write gives the warning.
    if (args->Has(QStringLiteral("escape")))
        translation = fit.EscapedToFit(file, token, srcWord, translation).value_or(translation);
    // Text and state are set within one edit and go out with one Post(), so the phrase is not
    // stored with a new translation and its old state.
    phrases.Edit();
    phrases.SetFieldAsString(QStringLiteral("DstWord"), translation);
    SetPhraseState(phrases, args->Has(QStringLiteral("review")) ? TPhraseState::NeedsReview : TPhraseState::Translated);
    try {
        // Checked again by the write itself: another client may write between the read and it.
        phrases.Post();
    } catch (const EChangedElsewhere &change) {
        // The exception carries the other client's text in Theirs, which is what refuse() prints;
        // the user's own text is not stored.
        return refuse(change);
    }
    // The comparison with false is deliberate: an empty optional is not equal to false, so the
    // warning appears only for a definite no. Writing !fit.Fits(...) would test whether there is
    // an answer at all. The translation is stored by now and the status stays 0.
    if (fit.Fits(file, token, srcWord, translation) == false)
        ctx.PrintError(TCliText::tr("phrase %1: the translation does not fit the file (see: lexifold-cli check)")
                           .arg(phrases.FieldAsString(QStringLiteral("id"))));
    return 0;
}

int DeletePhrasesCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("delete-phrases PROJECT"),
                          TCliText::tr("Deletes all phrases of one file (\"Delete all\")."), argv, {FileOption()}, 1, 1,
                          {ProjectArgumentHelp()});
    // The parser accepts the call without --file, so it is refused here, before the store is
    // opened and long before anything is deleted.
    if (!args->Has(QStringLiteral("file")))
        throw UsageError(TCliText::tr("%1 needs --file FILE-ID").arg(QStringLiteral("delete-phrases")));
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    // DeleteFilePhrases() takes no argument and works on the current file, so this selection
    // decides what is deleted. Keep it directly before the call.
    ctx.SelectFile(args->Value(QStringLiteral("file")));
    ctx.DM().DeleteFilePhrases();
    return 0;
}

} // namespace lexifold
