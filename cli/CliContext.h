#pragma once

#include "CliView.h"
#include "Error.h"
#include "WindowState.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QSqlQuery>
#include <QStringList>
#include <memory>

namespace lexifold {

/// A wrong call of the command line (exit status 2, with a hint to --help).
class UsageError : public Error {
public:
    using Error::Error;
};

/// Thrown when --help was asked for; carries the text to print (exit status 0).
struct HelpRequested {
    QString text;
};

/// A command's parsed arguments.
struct TArguments {
    QCommandLineParser parser;
    QStringList positional;
    bool Has(const QString &option) const { return parser.isSet(option); }
    QString Value(const QString &option) const { return parser.value(option); }
};

/// What every command of lexifold-cli works with: the window state over the database, the
/// plain view standing in for the window, and the way it prints.
class TCliContext {
public:
    explicit TCliContext(QString databasePath);

    TWindowState State;
    TCliView View{&State.DM};
    /// The command prints a listing: it takes --json, which sets Json.
    bool Listing = false;
    bool Json = false;

    TDM &DM() { return State.DM; }
    /// Opens the database and the project list; the lists below it stay closed until a
    /// command chooses its project (SelectProject, SelectPhrase).
    void Open();
    /// Parses a command's arguments; `usage` is the command's name and its arguments, e.g.
    /// "project add NAME", and `argumentHelp` tells what each argument is, in the same order.
    std::unique_ptr<TArguments> Parse(const QString &usage, const QString &description, const QStringList &args,
                                      const QList<QCommandLineOption> &options, int minPositional, int maxPositional,
                                      const QStringList &argumentHelp = {});
    /// Makes a project current through the cascade: by its id, else by its exact name.
    void SelectProject(const QString &project);
    /// Makes a project current as SelectProject does, its lists closed, for a command that
    /// reads and writes the store by its own statements and shows no list; a later
    /// SelectProject opens them.
    void ChooseProject(const QString &project);
    /// Makes a file of the current project current through the cascade, its phrase list open. A
    /// text that cannot be read fails nothing here: a command about the file's phrases needs it not.
    void SelectFile(const QString &fileId);
    /// SelectFile for a command that works on the file's text: an EUnreadableFile naming the file
    /// when its text cannot be read.
    void SelectFileText(const QString &fileId);
    /// The row of a file of the current project in the file list, by its id.
    int FileRow(const QString &fileId);
    /// Makes a phrase current in its file's phrase list, its project and file becoming current
    /// through the cascade.
    void SelectPhrase(const QString &phraseId);
    /// The ids of the current project's files, in list order.
    QStringList FileIds();
    /// Writes to standard output.
    void Print(const QString &text);
    /// Writes one error line to standard error, as an error that ends a command is written,
    /// for a command that goes on after it.
    void PrintError(const QString &message);

private:
    /// Makes a project's row current and opens its lists through the cascade, also for the
    /// current row when Open held the cascade back. A first file that cannot be read fails
    /// nothing here: only the commands that reach that file's text.
    void ShowProject(int row);
    /// The project's row in the project list, by its id, else by its exact name.
    int ProjectRow(const QString &project);

    QString m_databasePath;
    /// The current project's lists were not opened yet (Open leaves them closed).
    bool m_cascadeHeld = false;
};

} // namespace lexifold
