// project list | add | set, expression list | add

#include "CliContext.h"
#include "CliText.h"
#include "Commands.h"
#include "Table.h"
#include "data/IntegerText.h"
#include "text/CodePage.h"
#include "translate/Escaping.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace lexifold {

namespace {

QList<QCommandLineOption> ProjectOptions()
{
    return {
        {QStringLiteral("name"), TCliText::tr("The project's name."), QStringLiteral("NAME")},
        {QStringLiteral("src"), TCliText::tr("The source folder that Scan walks."), QStringLiteral("DIR")},
        {QStringLiteral("dst"), TCliText::tr("The destination folder of translated files."), QStringLiteral("DIR")},
        {QStringLiteral("mask"), TCliText::tr("The file-name mask, e.g. *.php."), QStringLiteral("MASK")},
        {QStringLiteral("expression"), TCliText::tr("The id of the stored extraction expression."),
         QStringLiteral("ID")},
        {QStringLiteral("replace"), TCliText::tr("A word of the file names to replace when saving."),
         QStringLiteral("WORD")},
        {QStringLiteral("for"), TCliText::tr("What replaces it."), QStringLiteral("WORD")},
        {QStringLiteral("encoding"),
         TCliText::tr(
             "The legacy code page of scripts that are not valid UTF-8. Without it they are read as windows-1252, and "
             "a plain-ASCII script counts as UTF-8: its translation is written in UTF-8. With it, the translation "
             "of a plain-ASCII script is written in this code page too, and \\xNN (NN 80 or more) in its expression "
             "stands for the character that byte is in this code page. An empty NAME clears it."),
         QStringLiteral("NAME")},
        {QStringLiteral("language"),
         TCliText::tr(
             "The target language as a BCP 47 tag (de, pt-BR); Auto translate then takes only projects of that "
             "language. Empty: none, every project."),
         QStringLiteral("TAG")},
    };
}

// Sets the given options on the project being edited; the mask is stored afterwards, the way
// typing it into the mask box does.
void ApplyProjectOptions(TCliContext &ctx, const TArguments &args)
{
    Dataset &project = ctx.DM().ProductsList;
    const std::pair<const char *, const char *> fields[] = {{"name", "ProductName"},
                                                            {"replace", "ReplaceWord"},
                                                            {"for", "ForWord"}};
    // Has, not a non-empty value, decides whether a field is touched: an option left out keeps the
    // stored value, while one given as an empty text overwrites it, so project set P --for ""
    // clears ForWord.
    for (const auto &[option, field] : fields) {
        if (args.Has(QLatin1String(option)))
            project.SetFieldAsString(QLatin1String(field), args.Value(QLatin1String(option)));
    }
    // Folders are stored absolute: a later run from another folder must find the same files.
    const std::pair<const char *, const char *> folders[] = {{"src", "SrcPath"}, {"dst", "DstPath"}};
    for (const auto &[option, field] : folders) {
        // An empty value is kept empty and so clears the folder. Any other is resolved against the
        // working directory of this run: --src php given in /work is stored as /work/php.
        const QString folder = args.Value(QLatin1String(option));
        if (args.Has(QLatin1String(option)))
            project.SetFieldAsString(QLatin1String(field),
                                     folder.isEmpty() ? folder : QFileInfo(folder).absoluteFilePath());
    }
    // The integer test must come first: toLongLong yields 0 for text that is no number, and the
    // query would then look for a row with the id 0. The throw leaves before the caller's Post, so
    // no other option of the same command is posted either.
    if (args.Has(QStringLiteral("expression"))) {
        const QString id = args.Value(QStringLiteral("expression"));
        if (!IsIntegerText(id)
            || !ctx.DM().Select(QStringLiteral("select 1 from RegExpr where id=?"), {id.toLongLong()}).next())
            throw Error(
                TCliText::tr("No stored expression with the id \"%1\" (see: lexifold-cli expression list)").arg(id));
        // toLongLong ignores blanks around the number, so they are cut here too and the field
        // receives the same id that was just looked up.
        project.SetFieldAsString(QStringLiteral("RegExprID"), id.trimmed());
    }
    if (args.Has(QStringLiteral("encoding"))) {
        const QString encoding = args.Value(QStringLiteral("encoding")).trimmed();
        // Find is called only for its exception; its result is dropped and the name is stored as
        // typed, less the blanks around it. Empty text skips the check because it is the way to
        // clear the field.
        if (!encoding.isEmpty())
            TCodePage::Find(encoding); // raises for a name that is no code page
        project.SetFieldAsString(QStringLiteral("Encoding"), encoding);
    }
    if (args.Has(QStringLiteral("language"))) // checked and put in its usual letter case when posted
        project.SetFieldAsString(QStringLiteral("Language"), args.Value(QStringLiteral("language")));
}

// Takes no project argument: the mask goes to the view, not into a field of ProductsList, so the
// caller must have made the right project current first. ProjectAdd does so by Post, ProjectSet by
// SelectProject.
void StoreMask(TCliContext &ctx, const TArguments &args)
{
    if (args.Has(QStringLiteral("mask")))
        ctx.View.SetMaskText(args.Value(QStringLiteral("mask")));
}

} // namespace

int ProjectList(TCliContext &ctx, const QStringList &argv)
{
    ctx.Parse(QStringLiteral("project list"), TCliText::tr("Lists all projects."), argv, {}, 0, 0);
    ctx.Open();
    // The mask comes from a subquery rather than a join, so that each project gives exactly one
    // row: with Search rows 4 and 9 the mask of row 4 is shown, and with none the value is null
    // and prints as an empty field.
    QSqlQuery query = ctx.DM().Select(QStringLiteral(
        "select p.id, p.ProductName, p.SrcPath, p.DstPath,"
        " (select s.FileExt from Search s where s.ProductID = p.id order by s.id limit 1), p.RegExprID, p.Encoding,"
        " p.Language from ProductsList p order by p.id"));
    // The headings are matched to the selected values by position only, so their order must follow
    // that of the select.
    TTable table({"id", "name", "source", "destination", "mask", "expression", "encoding", "language"});
    while (query.next()) {
        QStringList row;
        // 8 is the number of selected values and of headings; a new column has to be added in the
        // select, in the headings and here.
        for (int i = 0; i < 8; ++i)
            row << query.value(i).toString();
        table.AddRow(row);
    }
    ctx.Print(table.Text(ctx.Json));
    return 0;
}

// The order matters: Insert opens the new record, the fields are filled, Post stores it, and only
// then can the mask and the id be dealt with, since both need a project that exists.
int ProjectAdd(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("project add NAME"), TCliText::tr("Creates a project and prints its id."),
                          argv, ProjectOptions(), 1, 1, {TCliText::tr("The new project's name.")});
    ctx.Open();
    Dataset &project = ctx.DM().ProductsList;
    project.Insert();
    // Set before the options are applied, so --name wins over the argument: project add A --name B
    // creates a project called B.
    project.SetFieldAsString(QStringLiteral("ProductName"), args->positional[0]);
    ApplyProjectOptions(ctx, *args);
    project.Post(); // the new project becomes current with its own (empty) rows
    StoreMask(ctx, *args);
    // The id is read back from the current record after Post; nothing in this command sets it.
    ctx.Print(project.FieldAsString(QStringLiteral("id")) + u'\n');
    return 0;
}

int ProjectSet(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("project set PROJECT"),
                          TCliText::tr("Changes a project (by id or exact name)."), argv, ProjectOptions(), 1, 1,
                          {ProjectArgumentHelp()});
    ctx.Open();
    // Edit, ApplyProjectOptions and Post work on the current row of ProductsList, so the project
    // has to be selected before any of them runs.
    ctx.SelectProject(args->positional[0]);
    Dataset &project = ctx.DM().ProductsList;
    project.Edit();
    ApplyProjectOptions(ctx, *args);
    project.Post();
    StoreMask(ctx, *args);
    return 0;
}

int ExpressionList(TCliContext &ctx, const QStringList &argv)
{
    ctx.Parse(QStringLiteral("expression list"), TCliText::tr("Lists the stored extraction expressions."), argv, {}, 0,
              0);
    ctx.Open();
    QSqlQuery query = ctx.DM().Select(
        QStringLiteral("select id, RegExprName, RegExpr, Escaping from RegExpr order by id"));
    TTable table({"id", "name", "expression", "escaping"});
    // The stored rule goes through TEscaping and back to text, so the list shows it in the
    // spelling that ExpressionAdd stores, even if the column holds another form of it.
    while (query.next())
        table.AddRow({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                      TEscaping::FromText(query.value(3).toString()).Text()});
    ctx.Print(table.Text(ctx.Json));
    return 0;
}

// The values are bound to placeholders, so quotes and backslashes in an expression need no quoting
// for SQL. What RunCommand returns is printed as the new row's id.
int ExpressionAdd(TCliContext &ctx, const QStringList &argv)
{
    auto args
        = ctx.Parse(QStringLiteral("expression add NAME EXPRESSION"),
                    TCliText::tr(
                        "Stores an extraction expression (group 1 the token, group 2 the phrase) and prints its id."),
                    argv,
                    {{QStringLiteral("description"), TCliText::tr("What it is for."), QStringLiteral("TEXT")},
                     {QStringLiteral("escaping"),
                      TCliText::tr(
                          "How its strings escape text: none (the default), backslash:CHARACTERS, json, properties "
                          "or xml."),
                      QStringLiteral("RULE")}},
                    2, 2,
                    {TCliText::tr("Its name in the expression list."),
                     TCliText::tr("The expression: group 1 captures the token, group 2 the phrase.")});
    // Parsed before the store is opened, and written back with Text() below, so that the column
    // receives the rule as TEscaping spells it and not as it was typed.
    const TEscaping rule = TEscaping::FromText(args->Value(QStringLiteral("escaping")));
    ctx.Open();
    // Stored directly: posting through the expression list would also make it the current
    // project's expression, which adding one to the library must not do.
    const QVariant id = ctx.DM().RunCommand(
        QStringLiteral("insert into RegExpr (RegExprName, RegExpr, Description, Escaping) values (?, ?, ?, ?)"),
        {args->positional[0], args->positional[1], args->Value(QStringLiteral("description")), rule.Text()});
    ctx.Print(id.toString() + u'\n');
    return 0;
}

} // namespace lexifold
