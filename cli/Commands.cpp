#include "Commands.h"

#include <QList>

namespace lexifold {

const QList<TCliCommand> &CliCommands()
{
    static const QList<TCliCommand> commands = {
        {QStringLiteral("project list"), QStringLiteral("all projects"), ProjectList, true},
        {QStringLiteral("project add"), QStringLiteral("a new project; prints its id"), ProjectAdd},
        {QStringLiteral("project set"), QStringLiteral("changes a project"), ProjectSet},
        {QStringLiteral("expression list"), QStringLiteral("the stored expressions"), ExpressionList, true},
        {QStringLiteral("expression add"), QStringLiteral("a new stored expression; prints its id"), ExpressionAdd},
        {QStringLiteral("map"), QStringLiteral("an expression's groups and bracket diagnostic"), MapCommand},
        {QStringLiteral("try"), QStringLiteral("an expression on a sample (file or standard input)"), TryCommand},
        {QStringLiteral("scan"), QStringLiteral("adds the source folder's files to the file list"), ScanCommand, true},
        {QStringLiteral("files"), QStringLiteral("the project's file list"), FilesCommand, true},
        {QStringLiteral("extract"), QStringLiteral("extracts the phrases of every file"), ExtractCommand},
        {QStringLiteral("phrases"), QStringLiteral("the project's (or one file's) phrases"), PhrasesCommand, true},
        {QStringLiteral("set-translation"), QStringLiteral("one phrase's translation"), SetTranslationCommand},
        {QStringLiteral("set-state"), QStringLiteral("phrases' states (untranslated, needs-review, translated)"), SetStateCommand},
        {QStringLiteral("stats"), QStringLiteral("how far the translation stands, per file and in total"), StatsCommand, true},
        {QStringLiteral("translate"), QStringLiteral("translates one file or every file"), TranslateCommand},
        {QStringLiteral("check"), QStringLiteral("the quality checks: problems of the phrases"), CheckCommand, true},
        {QStringLiteral("purge-obsolete"), QStringLiteral("removes phrases no longer in their files"), PurgeObsoleteCommand},
        {QStringLiteral("delete-phrases"), QStringLiteral("deletes one file's phrases"), DeletePhrasesCommand},
        {QStringLiteral("auto-translate"), QStringLiteral("translations from all stored phrases"), AutoTranslateCommand, true},
        {QStringLiteral("fill-gaps"), QStringLiteral("untranslated phrases get their source text"), FillGapsCommand},
        {QStringLiteral("import-translations"), QStringLiteral("translations from a translated copy of a file"), ImportTranslationsCommand},
        {QStringLiteral("add-new-phrases"), QStringLiteral("new phrases from a newer version of a file"), AddNewPhrasesCommand},
        {QStringLiteral("suggest"), QStringLiteral("the translation memory's suggestions for a phrase"), SuggestCommand, true},
        {QStringLiteral("export-po"), QStringLiteral("the phrases as a gettext PO file"), ExportPoCommand},
        {QStringLiteral("import-po"), QStringLiteral("translations from a PO file"), ImportPoCommand},
        {QStringLiteral("export-xliff"), QStringLiteral("the phrases as XLIFF 1.2"), ExportXliffCommand},
        {QStringLiteral("import-xliff"), QStringLiteral("translations from an XLIFF 1.2 file"), ImportXliffCommand},
        {QStringLiteral("export-tmx"), QStringLiteral("the translated phrases as a TMX memory"), ExportTmxCommand},
        {QStringLiteral("import-tmx"), QStringLiteral("a TMX memory's units into the translation memory"), ImportTmxCommand},
    };
    return commands;
}

QString CliCommandOf(const QString &usage)
{
    QString found = usage.section(u' ', 0, 0);
    for (const TCliCommand &command : CliCommands()) {
        if (command.name.size() > found.size() && (usage == command.name || usage.startsWith(command.name + u' ')))
            found = command.name;
    }
    return found;
}

QString ProjectArgumentHelp()
{
    return QStringLiteral("The project's id or exact name (see: project list).");
}

QString ArgumentsHelp(const QStringList &names, const QStringList &descriptions)
{
    if (names.isEmpty())
        return QString();
    qsizetype width = 0;
    for (const QString &name : names)
        width = qMax(width, name.size());
    QString text = QStringLiteral("\nArguments:\n");
    for (qsizetype i = 0; i < names.size(); ++i)
        text += QStringLiteral("  ") + names[i].leftJustified(width + 2) + descriptions.value(i) + u'\n';
    return text;
}

} // namespace lexifold
