// translate: one file or every file of a project, to standard output or into the
// destination folder.

#include "CliContext.h"
#include "CliText.h"
#include "Commands.h"
#include "Table.h"
#include "commands/FilesTranslation.h"
#include "commands/Translation.h"
#include "text/SaveRun.h"
#include "text/ScriptFile.h"
#include "translate/ReadBack.h"

namespace lexifold {

namespace {

// --stdout: the one file's translated text.
int PrintFile(TCliContext &ctx, const QString &file)
{
    // Loads the file's text, as choosing it in the list does. What is no regular file is skipped;
    // since it is the one file asked for, nothing was translated: a failure.
    try {
        ctx.SelectFileText(file);
    } catch (const ENotRegularFile &e) {
        ctx.PrintError(TCliText::tr("translate skipped %1 (%2)").arg(e.Path(), e.Kind()));
        return 2;
    } catch (const EUnreadableFile &e) {
        ctx.PrintError(e.message());
        return 2;
    }
    // A failed run is an error here, not the untranslated text; a refused read-back prints nothing.
    try {
        ctx.Print(TranslateAndReadBack(ctx.State));
    } catch (const TReadBackError &e) {
        ctx.PrintError(e.message());
        return 2;
    }
    return 0;
}

// --save: every file translated (on worker threads, reported in file order) and written as it
// comes; the files are renamed into place together at the end, after one wait for the disk.
int SaveFiles(TCliContext &ctx, const QStringList &files)
{
    // The workers read the files themselves: the text that choosing the project loaded into the
    // view (its first file) is let go, so that a large file is not held twice meanwhile.
    ctx.View.SetTranslationText(QString());
    ctx.View.SetSourceText(QString());
    ctx.DM().SourceFileId.clear();
    TSaveRun run;
    QStringList saved;
    int status = 0;
    const auto commit = [&] {
        run.Commit();
        for (const QString &path : std::as_const(saved))
            ctx.Print(EscapeField(path) + u'\n'); // one line per file, as listings
        saved.clear();
    };
    try {
        TFilesTranslation translations(ctx.State, files);
        for (int i = 0; i < files.size(); ++i) {
            std::optional<TFileTranslation> file = translations.Next();
            ctx.View.ShowProgress(TCliText::tr("file %1/%2").arg(i + 1).arg(files.size()));
            // A file that cannot be read is not translated: what is no regular file is skipped,
            // any other fails the run, and the other files go on.
            try {
                if (file->Unreadable)
                    std::rethrow_exception(file->Unreadable);
            } catch (const ENotRegularFile &e) {
                ctx.PrintError(TCliText::tr("translate skipped %1 (%2)").arg(e.Path(), e.Kind()));
                continue;
            } catch (const EUnreadableFile &e) {
                ctx.PrintError(e.message());
                status = 2;
                continue;
            }
            if (file->Failure)
                std::rethrow_exception(file->Failure); // a failed run is an error here
            // A file that does not read back is refused; the other files of the run go on.
            try {
                if (file->ReadBackFailure)
                    std::rethrow_exception(file->ReadBackFailure);
                run.Adopt(std::move(file->Saved));
                saved << file->Destination;
            } catch (const TReadBackError &e) {
                ctx.PrintError(e.message());
                status = 2;
            }
        }
    } catch (const Error &e) {
        // The files translated before the error are saved, as they would have been one by one.
        try {
            commit();
        } catch (const Error &failedCommit) {
            throw Error(e.message() + u'\n' + failedCommit.message());
        }
        throw;
    }
    commit();
    return status;
}

} // namespace

int TranslateCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(
        QStringLiteral("translate PROJECT"),
        TCliText::tr(
            "Translates one file (--file) or every file of the project. --save writes each into the destination "
            "folder and prints its path (a file without phrases is written unchanged); --stdout prints one file's "
            "translated text (the default for a project of one file). A file whose translation does not read back as "
            "its "
            "phrases is not written; the others are, and the command exits 2."),
        argv,
        {{QStringLiteral("file"), TCliText::tr("Only this file of the project."), QStringLiteral("FILE-ID")},
         {QStringLiteral("no-token"),
          TCliText::tr("Find phrases by their text, not by their token (\"Use token\" off).")},
         {QStringLiteral("save"), TCliText::tr("Write the translated files into the destination folder.")},
         {QStringLiteral("stdout"), TCliText::tr("Print the translated text of one file.")}},
        1, 1, {ProjectArgumentHelp()});
    const bool save = args->Has(QStringLiteral("save"));
    if (save && args->Has(QStringLiteral("stdout")))
        throw UsageError(TCliText::tr("translate takes --save or --stdout, not both"));
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    const QStringList files = args->Has(QStringLiteral("file")) ? QStringList{args->Value(QStringLiteral("file"))}
                                                                : ctx.FileIds();
    if (!save && files.size() != 1)
        throw UsageError(
            files.isEmpty()
                ? TCliText::tr("the project has no files to translate (see: lexifold-cli scan)")
                : TCliText::tr("translate --stdout takes one file: name it with --file FILE-ID, or use --save"));
    if (args->Has(QStringLiteral("file")))
        ctx.FileRow(files.first()); // an unknown file fails before anything is read
    ctx.View.UseTokenChecked = !args->Has(QStringLiteral("no-token"));
    return save ? SaveFiles(ctx, files) : PrintFile(ctx, files.first());
}

} // namespace lexifold
