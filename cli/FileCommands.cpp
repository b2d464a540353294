// scan, files, phrases, set-translation, delete-phrases

#include "CliContext.h"
#include "Commands.h"
#include "Table.h"
#include "data/IntegerText.h"
#include "scan/ScanCommand.h"

#include <QSqlQuery>

namespace lexifold {

namespace {

// The search options as the seven check boxes show them, with the box's caption.
struct TScanOption {
    const char *option;
    TOptionsKind kind;
    const char *help;
};
const TScanOption scanOptions[] = {
    {"no-subfolders", TOptionsKind::okIncludeSubfolder, "Without \"Include Subfolders\"."},
    {"no-readonly", TOptionsKind::okLookForReadOnlyFile, "Without \"Look for ReadOnly Files\"."},
    {"no-hidden", TOptionsKind::okLookForHiddenFile, "Without \"Look for Hidden Files\"."},
    {"no-system", TOptionsKind::okLookForSystemFile, "Without \"Look For System Files\"."},
    {"no-directories", TOptionsKind::okLookForDirectory, "Without \"Look For Directorys\"."},
    {"no-archive", TOptionsKind::okLookForArchiveFile, "Without \"Look For Archive Files\"."},
    {"no-any", TOptionsKind::okLookForAnyFile, "Without \"Look For Any Files\"."},
};


const QCommandLineOption fileOption(QStringLiteral("file"), QStringLiteral("The id of one file of the project."),
                                    QStringLiteral("FILE-ID"));

} // namespace

int ScanCommand(TCliContext &ctx, const QStringList &argv)
{
    QList<QCommandLineOption> options{{QStringLiteral("mask"), QStringLiteral("The mask for this scan (default: the project's)."),
                                       QStringLiteral("MASK")}};
    for (const TScanOption &o : scanOptions)
        options.append(QCommandLineOption(QLatin1String(o.option), QLatin1String(o.help)));
    auto args = ctx.Parse(QStringLiteral("scan PROJECT"),
                          QStringLiteral("Adds the files of the project's source folder to its file list."), argv, options, 1, 1);
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    TOptions set = TEasyFileSearch::AllOptions();
    for (const TScanOption &o : scanOptions) {
        if (args->Has(QLatin1String(o.option)))
            set.Exclude(o.kind);
    }
    ctx.View.Options = set.Bits();
    if (args->Has(QStringLiteral("mask")))
        ctx.View.Mask = args->Value(QStringLiteral("mask")); // for this scan only, not stored
    const TScanResult result = Button4Click(ctx.State);
    TTable table({"files", "folders"});
    table.AddRow({QString::number(result.FilesAdded), QString::number(result.FoldersAdded)});
    ctx.Print(table.Text(ctx.Json));
    // What was found is stored; a walk that stopped early is still a failure for scripts.
    return result.FailedFolder.isEmpty() ? 0 : 2;
}

int FilesCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("files PROJECT"), QStringLiteral("Lists the project's files."), argv, {}, 1, 1);
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    QSqlQuery query = ctx.DM().Select(QStringLiteral("select id, FilePath, FileName from FileName where ProductID=? order by id"),
                             {ctx.DM().ProductsList.FieldAsString(QStringLiteral("id"))});
    TTable table({"id", "path", "name"});
    while (query.next())
        table.AddRow({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    ctx.Print(table.Text(ctx.Json));
    return 0;
}

int PhrasesCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("phrases PROJECT"), QStringLiteral("Lists the project's phrases (or one file's)."), argv,
                          {fileOption}, 1, 1);
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    QString sql = QStringLiteral("select id, FileNameID, Token, SrcWord, DstWord from vwWordsList where ProductID=?");
    QVariantList values{ctx.DM().ProductsList.FieldAsString(QStringLiteral("id"))};
    if (args->Has(QStringLiteral("file"))) {
        sql += QStringLiteral(" and FileNameID=?");
        values << args->Value(QStringLiteral("file"));
    }
    QSqlQuery query = ctx.DM().Select(sql + QStringLiteral(" order by id"), values);
    TTable table({"id", "file", "token", "source", "translation"});
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < 5; ++i)
            row << query.value(i).toString();
        table.AddRow(row);
    }
    ctx.Print(table.Text(ctx.Json));
    return 0;
}

int SetTranslationCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("set-translation PHRASE-ID TEXT"), QStringLiteral("Sets one phrase's translation."), argv,
                          {}, 2, 2);
    const QString id = args->positional[0];
    ctx.Open();
    QSqlQuery owner = ctx.DM().Select(QStringLiteral("select ProductID, FileNameID from WordsList where id=?"),
                             {IsIntegerText(id) ? QVariant(id.trimmed().toLongLong()) : QVariant()});
    if (!owner.next())
        throw Error(QStringLiteral("No phrase with the id \"%1\" (see: lexifold-cli phrases PROJECT)").arg(id));
    ctx.SelectProject(owner.value(0).toString());
    ctx.SelectFile(owner.value(1).toString());
    Dataset &phrases = ctx.DM().WordsList;
    if (!phrases.Locate(QStringLiteral("id"), id.trimmed()))
        throw Error(QStringLiteral("No phrase with the id \"%1\" in its file's phrase list").arg(id));
    phrases.Edit();
    phrases.SetFieldAsString(QStringLiteral("DstWord"), args->positional[1]);
    phrases.Post();
    return 0;
}

int DeletePhrasesCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("delete-phrases PROJECT"), QStringLiteral("Deletes all phrases of one file (\"Delete all\")."),
                          argv, {fileOption}, 1, 1);
    if (!args->Has(QStringLiteral("file")))
        throw UsageError(QStringLiteral("delete-phrases needs --file FILE-ID"));
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    ctx.SelectFile(args->Value(QStringLiteral("file")));
    ctx.DM().Deleteall1Click();
    return 0;
}

} // namespace lexifold
