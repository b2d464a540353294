// auto-translate, fill-gaps: the dictionary commands for one file or every file of a project.

#include "CliContext.h"
#include "Commands.h"
#include "data/Transaction.h"
#include "translate/Dictionary.h"
#include "translate/StoredTranslations.h"
#include "workbench/Extraction.h"

#include <functional>
#include <memory>

namespace lexifold {

namespace {

using TFileCommand = std::function<int(TWindowState &)>;

// Runs a command for the given file, or for each file of the project in turn; prints the sum.
// The whole run is one transaction, committed once at its end; `begin` prepares what every
// file's run shares (the dictionary) and returns the command for one file. When an error ends
// the run, what was written before it is kept and the message says which files are done.
int ForFiles(TCliContext &ctx, const QString &usage, const QString &description, const QStringList &argv,
             const std::function<TFileCommand(TWindowState &)> &begin)
{
    auto args = ctx.Parse(usage, description, argv,
                          {{QStringLiteral("file"), QStringLiteral("Only this file of the project."), QStringLiteral("FILE-ID")}}, 1, 1,
                          {ProjectArgumentHelp()});
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    const QStringList files = args->Has(QStringLiteral("file")) ? QStringList{args->Value(QStringLiteral("file"))} : ctx.FileIds();
    Transaction transaction(ctx.DM(), Transaction::OnError::Keep);
    int changed = 0;
    int done = 0;
    try {
        const TFileCommand command = begin(ctx.State);
        for (; done < files.size(); ++done) {
            ctx.View.ShowProgress(QStringLiteral("file %1/%2").arg(done + 1).arg(files.size()));
            ctx.SelectFile(files[done]);
            changed += command(ctx.State);
        }
    } catch (const Error &e) {
        if (files.size() < 2)
            throw;
        const QString name = ctx.DM().FileName.IsOpen() ? ctx.DM().CurrentFilePath() : QString();
        throw Error(e.message()
                    + QStringLiteral("\n%1 stopped at file %2 of %3 (id %4%5); the files before it are done and stored, "
                                     "and so are the changes made to this file before the error.")
                          .arg(usage.section(u' ', 0, 0))
                          .arg(done + 1)
                          .arg(files.size())
                          .arg(files.value(done), name.isEmpty() ? QString() : QStringLiteral(", ") + name));
    }
    transaction.Commit();
    ctx.Print(QString::number(changed) + u'\n');
    return 0;
}

// Runs a file command of the phrase list ("Import to dictionary...", "Add new phrases from
// file...") for one file of the project with the given script.
int WithScript(TCliContext &ctx, const QString &usage, const QString &description, const QString &scriptHelp,
               const QStringList &argv, int (*command)(TWindowState &, const std::optional<QString> &))
{
    auto args = ctx.Parse(usage, description, argv,
                          {{QStringLiteral("file"), QStringLiteral("The file of the project whose phrases change."), QStringLiteral("FILE-ID")}},
                          2, 2, {ProjectArgumentHelp(), scriptHelp});
    if (!args->Has(QStringLiteral("file")))
        throw UsageError(usage.section(u' ', 0, 0) + QStringLiteral(" needs --file FILE-ID"));
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    ctx.SelectFile(args->Value(QStringLiteral("file")));
    ctx.Print(QString::number(command(ctx.State, args->positional[1])) + u'\n');
    return 0;
}

} // namespace

int ExtractCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("extract PROJECT"),
                          QStringLiteral("Extracts the phrases of every file of the project with its stored expression "
                                         "(\"Extract Phrases\"); prints the number of phrases added."),
                          argv, {}, 1, 1, {ProjectArgumentHelp()});
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    ctx.View.ProgressUnit = QStringLiteral("file");
    const int added = Button5Click(ctx.State);
    ctx.View.ProgressUnit = QStringLiteral("phrase");
    ctx.Print(QString::number(added) + u'\n');
    return 0;
}

int ImportTranslationsCommand(TCliContext &ctx, const QStringList &argv)
{
    return WithScript(ctx, QStringLiteral("import-translations PROJECT TRANSLATED-FILE"),
                      QStringLiteral("Takes the translations of one file's phrases from an already translated copy, matched by "
                                     "token (\"Import to dictionary...\"); prints the number of phrases changed."),
                      QStringLiteral("The translated copy of the file, read with the project's expression."), argv, Importfromtranslatedfile1Click);
}

int AddNewPhrasesCommand(TCliContext &ctx, const QStringList &argv)
{
    return WithScript(ctx, QStringLiteral("add-new-phrases PROJECT NEWER-FILE"),
                      QStringLiteral("Adds the phrases of a newer version of one file whose tokens the file does not list yet "
                                     "(\"Add new phrases from file...\"); prints the number of phrases added."),
                      QStringLiteral("The newer version of the file, read with the project's expression."), argv, AddnewphrasesfromfileClick);
}

int AutoTranslateCommand(TCliContext &ctx, const QStringList &argv)
{
    return ForFiles(ctx, QStringLiteral("auto-translate PROJECT"),
                    QStringLiteral("Fills translations from every stored phrase with the same source text (\"Auto translate\"); "
                                   "prints the number of phrases changed."),
                    argv, [](TWindowState &state) -> TFileCommand {
                        // One dictionary for every file of the run.
                        const auto dictionary = std::make_shared<const TStoredTranslations>(state.DM.AllWords, state.DM.ProjectLanguage());
                        return [dictionary](TWindowState &s) { return Autotranslate1Click(s, *dictionary); };
                    });
}

int FillGapsCommand(TCliContext &ctx, const QStringList &argv)
{
    return ForFiles(ctx, QStringLiteral("fill-gaps PROJECT"),
                    QStringLiteral("Gives each untranslated phrase its own source text (\"Fill the gaps\"); "
                                   "prints the number of phrases changed."),
                    argv, [](TWindowState &) -> TFileCommand { return Fillthegaps1Click; });
}

} // namespace lexifold
