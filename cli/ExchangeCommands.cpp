// export-po, import-po, export-xliff, import-xliff, export-tmx, import-tmx: the project's
// phrases in the formats other translation tools read.

#include "CliContext.h"
#include "CliText.h"
#include "Commands.h"
#include "commands/MemoryExchange.h"
#include "commands/PhraseExchange.h"
#include "exchange/TmxFile.h"

namespace lexifold {

namespace {

// Functions, not constants: their help is translated once main() has chosen the language.
QCommandLineOption FileOption()
{
    return {QStringLiteral("file"), TCliText::tr("Only this file of the project."), QStringLiteral("FILE-ID")};
}
QCommandLineOption SourceLanguageOption()
{
    // The last value is the option's default, so a command that declares this option can read "en"
    // from it when the user gave none.
    return {QStringLiteral("source-language"), TCliText::tr("The language of the source texts (default: en)."),
            QStringLiteral("TAG"), QStringLiteral("en")};
}

QString ProjectLanguage(TCliContext &ctx)
{
    // Reads the current row of the project list, so it is meaningful only after SelectProject().
    // The result can be empty: a project need not have a target language, which is why export-tmx
    // tests for it.
    return ctx.DM().ProductsList.FieldAsString(QStringLiteral("Language"));
}

// Prints what an import did; the units that were not applied go to standard error, one a
// line, and make the exit status 1.
int Report(TCliContext &ctx, const TImportResult &result)
{
    for (const QString &line : result.notApplied)
        ctx.View.SetMessage(TCliText::tr("Not applied: %1").arg(line));
    // Two lines separated by tabs, the headings and then the counts, go out as the result. With 12
    // phrases changed, 3 left alone and 1 refused, the second line holds 12, 3 and 1, and the exit
    // status is 1.
    ctx.Print(QStringLiteral("changed\tunchanged\tnot applied\n%1\t%2\t%3\n")
                  .arg(result.changed)
                  .arg(result.unchanged)
                  .arg(result.notApplied.size()));
    return result.notApplied.isEmpty() ? 0 : 1;
}

// Carries out both phrase exports; the callers differ in their help and in the format, and the
// format also decides which options exist.
int Export(TCliContext &ctx, const QStringList &argv, const QString &usage, const QString &description,
           TExchangeFormat format)
{
    QList<QCommandLineOption> options{FileOption()};
    // Only the XLIFF command declares --source-language. The call below tests the format again for
    // the same reason: for PO the option was not declared, so it is not asked for and "en" is
    // passed.
    if (format == TExchangeFormat::Xliff)
        options << SourceLanguageOption();
    auto args = ctx.Parse(usage, description, argv, options, 2, 2,
                          {TCliText::tr("The project's id or name."), TCliText::tr("The file to write.")});
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    // Without --file an empty file id is passed, which stands for the whole project. The project's
    // id and language come from the row that SelectProject() made current, so the selection has to
    // come first.
    const int written = ExportPhrasesToFile(ctx.DM(), format, ctx.DM().ProductsList.FieldAsString(QStringLiteral("id")),
                                            args->Has(QStringLiteral("file")) ? args->Value(QStringLiteral("file"))
                                                                              : QString(),
                                            args->positional[1],
                                            {format == TExchangeFormat::Xliff
                                                 ? args->Value(QStringLiteral("source-language"))
                                                 : QStringLiteral("en"),
                                             ProjectLanguage(ctx)});
    // The count is a message and not a result: it goes through the view, and the command prints
    // nothing by way of ctx.Print().
    ctx.View.SetMessage(TCliText::tr("%1 phrases written to %2").arg(written).arg(args->positional[1]));
    return 0;
}

int Import(TCliContext &ctx, const QStringList &argv, const QString &usage, const QString &description,
           TExchangeFormat format)
{
    auto args = ctx.Parse(usage, description, argv, {}, 2, 2,
                          {TCliText::tr("The project's id or name."), TCliText::tr("The file to read.")});
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    // The exit status comes from Report(): one unit that was not applied is enough to make it 1,
    // even if all the others were stored.
    return Report(ctx, ImportPhrasesFromFile(ctx.DM(), format, ctx.DM().ProductsList.FieldAsString(QStringLiteral("id")),
                                             args->positional[1]));
}

} // namespace

int ExportPoCommand(TCliContext &ctx, const QStringList &argv)
{
    return Export(
        ctx, argv, QStringLiteral("export-po PROJECT OUT.po"),
        TCliText::tr("Writes the project's phrases (or one file's) as a gettext PO file: msgctxt is the token, "
                     "msgid the source, msgstr the translation; phrases that need review are fuzzy, obsolete ones #~."),
        TExchangeFormat::Po);
}

int ImportPoCommand(TCliContext &ctx, const QStringList &argv)
{
    return Import(
        ctx, argv, QStringLiteral("import-po PROJECT IN.po"),
        TCliText::tr("Takes the translations of a PO file into the project's phrases, matched by file, context (token) "
                     "and source text. A message whose source text changed since the export is listed, not applied; "
                     "then the exit status is 1."),
        TExchangeFormat::Po);
}

int ExportXliffCommand(TCliContext &ctx, const QStringList &argv)
{
    return Export(ctx, argv, QStringLiteral("export-xliff PROJECT OUT.xlf"),
                  TCliText::tr(
                      "Writes the project's phrases (or one file's) as XLIFF 1.2: a <file> per script file, a "
                      "<trans-unit> per phrase with the token as resname and the phrase's state on the target."),
                  TExchangeFormat::Xliff);
}

int ImportXliffCommand(TCliContext &ctx, const QStringList &argv)
{
    return Import(ctx, argv, QStringLiteral("import-xliff PROJECT IN.xlf"),
                  TCliText::tr(
                      "Takes the translations and states of an XLIFF 1.2 file into the project's phrases. A unit "
                      "whose source text changed since the export is listed, not applied; then the exit status is 1."),
                  TExchangeFormat::Xliff);
}

int ExportTmxCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("export-tmx PROJECT OUT.tmx"),
                          TCliText::tr(
                              "Writes the project's translated phrases as a TMX 1.4 translation memory of one language "
                              "pair (the project's target language; --target-language where it has none)."),
                          argv,
                          {SourceLanguageOption(),
                           {QStringLiteral("target-language"), TCliText::tr("The language of the translations."),
                            QStringLiteral("TAG")}},
                          2, 2, {TCliText::tr("The project's id or name."), TCliText::tr("The file to write.")});
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    // The option wins over the project's own language: with "de" stored and --target-language fr,
    // the memory is written for fr. There is no --file here, so the export covers the project as a
    // whole.
    QString target = args->Has(QStringLiteral("target-language")) ? args->Value(QStringLiteral("target-language"))
                                                                  : ProjectLanguage(ctx);
    // Tested after the project is selected, since its language is known only then, and before any
    // unit is collected or the output file is written.
    if (target.isEmpty())
        throw UsageError(TCliText::tr("export-tmx: the project has no target language; give --target-language TAG"));
    // The units are collected completely before the file is written, so an error while reading the
    // store comes before the output file is touched.
    const TMemoryUnits units = TranslatedUnits(ctx.DM(), ctx.DM().ProductsList.FieldAsString(QStringLiteral("id")),
                                               args->Value(QStringLiteral("source-language")), target);
    WriteExchangeFile(args->positional[1], WriteTmx(units, args->Value(QStringLiteral("source-language")), target));
    ctx.View.SetMessage(TCliText::tr("%1 translation units written to %2").arg(units.size()).arg(args->positional[1]));
    return 0;
}

int ImportTmxCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("import-tmx IN.tmx"),
                          TCliText::tr(
                              "Adds the units of a TMX translation memory to the memory that suggestions draw on "
                              "(a table of its own, not phrases of a project); prints how many were added."),
                          argv, {}, 1, 1, {TCliText::tr("The TMX file to read.")});
    // The file is read and parsed before the store is opened, so one that cannot be read ends the
    // command without a connection. No project is selected, because the units do not belong to
    // one.
    const TMemoryUnits units = ReadTmx(ReadExchangeFile(args->positional[0]), args->positional[0]);
    ctx.Open();
    ctx.Print(QString::number(AddMemoryUnits(ctx.DM(), units)) + u'\n');
    return 0;
}

} // namespace lexifold
