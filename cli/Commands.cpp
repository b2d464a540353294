/*
 * Ties each command name to the function that runs it and to a translated summary, and composes
 * the pieces of help text that commands share. Names have one or two words, so the first word of a
 * usage line does not always tell the command; the lookup tries the table's names against the
 * whole line instead. The table is built once and then only read. A new command needs its
 * declaration in the header and an entry here, placed where --help should show it.
 */
#include "Commands.h"

#include "CliText.h"

#include <QList>

namespace lexifold {

const QList<TCliCommand> &CliCommands()
{
    // Made at the first use, after main() has chosen the language of the summaries.
    static const QList<TCliCommand> commands = {
        {QStringLiteral("project list"), TCliText::tr("all projects"), ProjectList, true},
        {QStringLiteral("project add"), TCliText::tr("a new project; prints its id"), ProjectAdd},
        {QStringLiteral("project set"), TCliText::tr("changes a project"), ProjectSet},
        {QStringLiteral("expression list"), TCliText::tr("the stored expressions"), ExpressionList, true},
        {QStringLiteral("expression add"), TCliText::tr("a new stored expression; prints its id"), ExpressionAdd},
        {QStringLiteral("map"), TCliText::tr("an expression's groups and bracket diagnostic"), MapCommand},
        {QStringLiteral("try"), TCliText::tr("an expression on a sample (file or standard input)"), TryCommand},
        {QStringLiteral("scan"), TCliText::tr("adds the source folder's files to the file list"), ScanCommand, true},
        {QStringLiteral("files"), TCliText::tr("the project's file list"), FilesCommand, true},
        {QStringLiteral("extract"), TCliText::tr("extracts the phrases of every file"), ExtractCommand},
        {QStringLiteral("phrases"), TCliText::tr("the project's (or one file's) phrases"), PhrasesCommand, true},
        {QStringLiteral("set-translation"), TCliText::tr("one phrase's translation"), SetTranslationCommand},
        {QStringLiteral("set-state"), TCliText::tr("phrases' states (untranslated, needs-review, translated)"),
         SetStateCommand},
        {QStringLiteral("stats"), TCliText::tr("how far the translation stands, per file and in total"), StatsCommand,
         true},
        {QStringLiteral("translate"), TCliText::tr("translates one file or every file"), TranslateCommand},
        {QStringLiteral("check"), TCliText::tr("the quality checks: problems of the phrases"), CheckCommand, true},
        {QStringLiteral("purge-obsolete"), TCliText::tr("removes phrases no longer in their files"),
         PurgeObsoleteCommand},
        {QStringLiteral("delete-phrases"), TCliText::tr("deletes one file's phrases"), DeletePhrasesCommand},
        {QStringLiteral("auto-translate"), TCliText::tr("translations from all stored phrases"), AutoTranslateCommand,
         true},
        {QStringLiteral("fill-gaps"), TCliText::tr("untranslated phrases get their source text"), FillGapsCommand},
        {QStringLiteral("import-translations"), TCliText::tr("translations from a translated copy of a file"),
         ImportTranslationsCommand},
        {QStringLiteral("add-new-phrases"), TCliText::tr("new phrases from a newer version of a file"),
         AddNewPhrasesCommand},
        {QStringLiteral("suggest"), TCliText::tr("the translation memory's suggestions for a phrase"), SuggestCommand,
         true},
        {QStringLiteral("export-po"), TCliText::tr("the phrases as a gettext PO file"), ExportPoCommand},
        {QStringLiteral("import-po"), TCliText::tr("translations from a PO file"), ImportPoCommand},
        {QStringLiteral("export-xliff"), TCliText::tr("the phrases as XLIFF 1.2"), ExportXliffCommand},
        {QStringLiteral("import-xliff"), TCliText::tr("translations from an XLIFF 1.2 file"), ImportXliffCommand},
        {QStringLiteral("export-tmx"), TCliText::tr("the translated phrases as a TMX memory"), ExportTmxCommand},
        {QStringLiteral("import-tmx"), TCliText::tr("a TMX memory's units into the translation memory"),
         ImportTmxCommand},
        {QStringLiteral("copy-store"), TCliText::tr("every project from one store to another (a file, a server)"),
         CopyStoreCommand},
    };
    // The reference stays valid after the call because the list is static. Entries without a
    // fourth value keep listing = false from TCliCommand.
    return commands;
}

QString CliCommandOf(const QString &usage)
{
    // The first word is the answer when no longer name fits: "extract PROJECT" gives "extract",
    // which the loop leaves alone since the table's "extract" is not longer.
    QString found = usage.section(u' ', 0, 0);
    for (const TCliCommand &command : CliCommands()) {
        // For "project add NAME" the start is "project" (7 characters) and "project add" (11)
        // replaces it. The space after the name makes the match end at a word: "project address"
        // would not be taken for "project add". Because only longer names replace the found one,
        // the table's order does not matter.
        if (command.name.size() > found.size() && (usage == command.name || usage.startsWith(command.name + u' ')))
            found = command.name;
    }
    return found;
}

QString ProjectArgumentHelp()
{
    return TCliText::tr("The project's id or exact name (see: project list).");
}

QString ArgumentsHelp(const QStringList &names, const QStringList &descriptions)
{
    // A command without arguments gets no heading either.
    if (names.isEmpty())
        return QString();
    // The widest name sets the column: for "PROJECT" and "OUT.po" the width is 7, both are padded
    // to 9, and each description starts after 11 characters, the indent of 2 included.
    qsizetype width = 0;
    for (const QString &name : names)
        width = qMax(width, name.size());
    QString text = TCliText::tr("\nArguments:\n");
    // value(i) gives an empty text where there are fewer descriptions than names, so a short list
    // leaves a blank instead of reading past its end.
    for (qsizetype i = 0; i < names.size(); ++i)
        text += QStringLiteral("  ") + names[i].leftJustified(width + 2) + descriptions.value(i) + u'\n';
    return text;
}

} // namespace lexifold
