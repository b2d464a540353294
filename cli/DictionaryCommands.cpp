// auto-translate, fill-gaps: the dictionary commands for one file or every file of a project.

#include "CliContext.h"
#include "Commands.h"
#include "translate/Dictionary.h"

namespace lexifold {

namespace {

// Runs a command for the given file, or for each file of the project in turn; prints the sum.
int ForFiles(TCliContext &ctx, const QString &usage, const QString &description, const QStringList &argv,
             int (*command)(TWindowState &))
{
    auto args = ctx.Parse(usage, description, argv,
                          {{QStringLiteral("file"), QStringLiteral("Only this file of the project."), QStringLiteral("FILE-ID")}}, 1, 1);
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    const QStringList files = args->Has(QStringLiteral("file")) ? QStringList{args->Value(QStringLiteral("file"))} : ctx.FileIds();
    int changed = 0;
    for (int i = 0; i < files.size(); ++i) {
        ctx.View.ShowProgress(QStringLiteral("file %1/%2").arg(i + 1).arg(files.size()));
        ctx.SelectFile(files[i]);
        changed += command(ctx.State);
    }
    ctx.Print(QString::number(changed) + u'\n');
    return 0;
}

} // namespace

int AutoTranslateCommand(TCliContext &ctx, const QStringList &argv)
{
    return ForFiles(ctx, QStringLiteral("auto-translate PROJECT"),
                    QStringLiteral("Fills translations from every stored phrase with the same source text (\"Auto translate\"); "
                                   "prints the number of phrases changed."),
                    argv, Autotranslate1Click);
}

int FillGapsCommand(TCliContext &ctx, const QStringList &argv)
{
    return ForFiles(ctx, QStringLiteral("fill-gaps PROJECT"),
                    QStringLiteral("Gives each untranslated phrase its own source text (\"Fill the gaps\"); "
                                   "prints the number of phrases changed."),
                    argv, Fillthegaps1Click);
}

} // namespace lexifold
