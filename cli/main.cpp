// lexifold-cli [--database FILE] [--lang LANGUAGE] [--json] COMMAND [ARGUMENTS]

#include "CliContext.h"
#include "CliText.h"
#include "Commands.h"
#include "InterfaceLanguage.h"
#include "Utils.h"
#include "data/DatabaseLocation.h"

#include <QCoreApplication>
#include <cstdio>

using namespace lexifold;

namespace {

// The texts are looked up at each call, so the help comes out in whichever language is installed
// at that moment.
QString ProgramHelp()
{
    QString text = TCliText::tr(
        "Usage: lexifold-cli [--database FILE] [--lang LANGUAGE] [--json] COMMAND [ARGUMENTS]\n"
        "Lexifold's commands without a window, on the desktop program's database (or FILE).\n"
        "FILE may be a PostgreSQL server's address instead: postgresql://USER@HOST:PORT/DATABASE "
        "or postgresql://USER@/DATABASE?host=/socket/folder; the password comes from "
        "PGPASSWORD or the password file (~/.pgpass), never from the address.\n"
        "PROJECT is a project's id or exact name; FILE-ID a file's id (see: files PROJECT).\n"
        "Listings are tab-separated with a header line; --json prints a JSON array instead.\n"
        "Exit status: 0 done, 1 nothing found (try) or problems found (check), 2 a usage error "
        "or a failure.\n\nCommands:\n");
    // The width of -22 pads the name on the right, which lines the summaries up; a longer name is
    // not cut but pushes its own summary along.
    for (const TCliCommand &command : CliCommands())
        text += QStringLiteral("  %1%2\n").arg(command.name, -22).arg(command.summary);
    return text + TCliText::tr("\nlexifold-cli COMMAND --help tells more of each.\n");
}

// Writes UTF-8 whatever the locale is, and by byte count, so a null character inside the text does
// not end it early.
void Write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Returns the status as well as writing the message, so that a caller can leave main with `return
// Fail(...)`.
int Fail(const QString &message)
{
    Write(stderr, QStringLiteral("lexifold-cli: ") + message + u'\n');
    return 2;
}

} // namespace

// Works in three stages: global options, choice of the command, then the run. Each way out is a
// return or an exception caught here, so the context is destroyed before the process ends.
int main(int argc, char *argv[])
{
    // Has to exist first: the arguments are read from it, and the installed translators become its
    // children.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lexifold"));
    QStringList args = QCoreApplication::arguments().mid(1);

    QString database;
    bool json = false;
    try {
        // The system's language comes first, so that complaints about the options are translated
        // too; a later --lang replaces it.
        InstallInterfaceLanguage(QString());
        // Global options stand before the command.
        while (!args.isEmpty() && args.first().startsWith(u'-')) {
            // Each turn takes at least one argument, so the loop ends. It stops at the first one
            // without a dash, which leaves a command's own options to that command.
            const QString option = args.takeFirst();
            // Answers at once: whatever follows --help is not looked at, not even an unknown
            // option.
            if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
                Write(stdout, ProgramHelp());
                return 0;
            }
            if (option == QLatin1String("--version")) {
                Write(stdout, QStringLiteral("lexifold-cli %1\n").arg(FileVersionString()));
                return 0;
            }
            if (option == QLatin1String("--json")) {
                // Only remembered here, since whether the command is a listing is not known until
                // it has been found.
                json = true;
            } else if (option == QLatin1String("--lang") || option.startsWith(QLatin1String("--lang="))) {
                // Applies to the messages after it, --help's included.
                const QString language = option.contains(u'=') ? option.section(u'=', 1)
                                         : args.isEmpty()      ? QString()
                                                               : args.takeFirst();
                // Covers both `--lang=` and --lang as the last argument. An empty name must not go
                // further, because InstallInterfaceLanguage takes it as a request for the system's
                // language.
                if (language.isEmpty())
                    return Fail(TCliText::tr("--lang needs a language, e.g. --lang de"));
                InstallInterfaceLanguage(language);
            } else if (option == QLatin1String("--database")) {
                // An empty name is refused because an empty `database` stands for "not given"
                // further down and would quietly select the default path.
                if (args.isEmpty() || args.first().isEmpty())
                    return Fail(TCliText::tr("--database needs a file name"));
                database = args.takeFirst();
            } else if (option.startsWith(QLatin1String("--database="))) {
                // Takes everything after the first equals sign, so later ones survive:
                // `--database=a=b.db` gives `a=b.db`.
                database = option.section(u'=', 1);
                if (database.isEmpty())
                    return Fail(TCliText::tr("--database needs a file name"));
            } else {
                return Fail(TCliText::tr("unknown option %1 (see: lexifold-cli --help)").arg(option));
            }
        }
        // The same help as --help prints, but as a usage error: on standard error and with status
        // 2.
        if (args.isEmpty()) {
            Write(stderr, ProgramHelp());
            return 2;
        }
        if (database.isEmpty())
            database = DefaultDatabasePath();
        // The longest command name that the arguments begin with ("project add" before "project").
        const TCliCommand *found = nullptr;
        // The number of words in the best match so far. For `project add X`, "project" scores 1
        // and "project add" scores 2, in whichever order the table has them, and X is left as the
        // argument.
        int words = 0;
        for (const TCliCommand &command : CliCommands()) {
            const QStringList name = command.name.split(u' ');
            // mid() gives a shorter list when the arguments run out, so a name of two words cannot
            // match a single argument.
            if (name.size() > words && args.mid(0, name.size()) == name) {
                // Points into the command table and is used after the loop, so CliCommands() must
                // return a table that outlives it.
                found = &command;
                words = int(name.size());
            }
        }
        if (!found)
            return Fail(
                TCliText::tr("unknown command \"%1\" (see: lexifold-cli --help)").arg(args.mid(0, 2).join(u' ')));
        args = args.mid(words);
        // Checked before the context is built, so a misplaced --json ends the program without
        // starting the command.
        if (json && !found->listing)
            return Fail(TCliText::tr("--json is an option of the listing commands only, not of %1").arg(found->name));
        TCliContext ctx(database);
        ctx.Listing = found->listing; // a listing's parser takes --json after its name too
        ctx.Json = json;
        const int status = found->run(ctx, args);
        // Runs for status 1 as for 0, while the context still exists.
        ctx.View.EndProgress();
        return status;
    } catch (const HelpRequested &help) {
        // A request for help arrives as an exception but counts as success: standard output,
        // status 0.
        Write(stdout, help.text);
        return 0;
    } catch (const Error &e) {
        return Fail(e.message());
    }
}
