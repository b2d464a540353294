#pragma once

#include <QString>
#include <QStringList>

namespace lexifold {

class TCliContext;

/// One command of lexifold-cli: its words ("project add"), a line of help, and what it does.
/// A command returns the exit status. Only a listing takes --json.
struct TCliCommand {
    QString name;
    QString summary;
    int (*run)(TCliContext &, const QStringList &args);
    bool listing = false;
};

/// Every command, in the order --help lists them.
const QList<TCliCommand> &CliCommands();

/// The command's own words at the start of a usage line: the longest command name it begins with.
QString CliCommandOf(const QString &usage);

/// What a PROJECT argument is, for the help of every command that takes one.
QString ProjectArgumentHelp();

/// The "Arguments:" section of a command's help: each name, unbroken, beside what it is.
QString ArgumentsHelp(const QStringList &names, const QStringList &descriptions);

// The groups of commands, one file each.
int ProjectList(TCliContext &, const QStringList &);
int ProjectAdd(TCliContext &, const QStringList &);
int ProjectSet(TCliContext &, const QStringList &);
int ExpressionList(TCliContext &, const QStringList &);
int ExpressionAdd(TCliContext &, const QStringList &);
int MapCommand(TCliContext &, const QStringList &);
int TryCommand(TCliContext &, const QStringList &);
int ScanCommand(TCliContext &, const QStringList &);
int FilesCommand(TCliContext &, const QStringList &);
int PhrasesCommand(TCliContext &, const QStringList &);
int SetTranslationCommand(TCliContext &, const QStringList &);
int DeletePhrasesCommand(TCliContext &, const QStringList &);
int ExtractCommand(TCliContext &, const QStringList &);
int ImportTranslationsCommand(TCliContext &, const QStringList &);
int AddNewPhrasesCommand(TCliContext &, const QStringList &);
int AutoTranslateCommand(TCliContext &, const QStringList &);
int TranslateCommand(TCliContext &, const QStringList &);
int CheckCommand(TCliContext &, const QStringList &);
int FillGapsCommand(TCliContext &, const QStringList &);
int ExportPoCommand(TCliContext &, const QStringList &);
int ImportPoCommand(TCliContext &, const QStringList &);
int ExportXliffCommand(TCliContext &, const QStringList &);
int ImportXliffCommand(TCliContext &, const QStringList &);
int ExportTmxCommand(TCliContext &, const QStringList &);
int ImportTmxCommand(TCliContext &, const QStringList &);
int SuggestCommand(TCliContext &, const QStringList &);
int SetStateCommand(TCliContext &, const QStringList &);
int PurgeObsoleteCommand(TCliContext &, const QStringList &);
int StatsCommand(TCliContext &, const QStringList &);
int CopyStoreCommand(TCliContext &, const QStringList &);

} // namespace lexifold
