#include "CliContext.h"

#include "CliText.h"
#include "Commands.h"
#include "data/IntegerText.h"
#include "text/ScriptFile.h"

#include <QScopeGuard>
#include <cstdio>
#include <utility>

namespace lexifold {

TCliContext::TCliContext(QString databasePath) : m_databasePath(std::move(databasePath))
{
    State.DM.View = &View;
}

void TCliContext::Open()
{
    if (DM().Connected())
        return;
    DM().Connect(m_databasePath);
    // The project list opens alone: the lists below it (the first project's files, its first
    // file's phrases and text) are opened by SelectProject for a command about a project, so
    // that a command needing none of them does not pay for a large first project.
    Dataset &projects = DM().ProductsList;
    const Dataset::Event cascade = std::exchange(projects.AfterScroll, nullptr);
    const auto restore = qScopeGuard([&projects, &cascade] { projects.AfterScroll = cascade; });
    projects.Open();
    m_cascadeHeld = true;
}

void TCliContext::ShowProject(int row)
{
    Dataset &projects = DM().ProductsList;
    const bool moves = row != projects.CurrentRow();
    if (!std::exchange(m_cascadeHeld, false) && !moves)
        return;
    try {
        if (moves)
            projects.MoveTo(row); // runs the cascade
        else
            DM().ProductsListAfterScroll(); // the current row did not move: the cascade Open held back
    } catch (const EUnreadableFile &) {
        // The project's first file cannot be read, whichever project it is; the project's lists
        // are open, and a command that reaches that file names it (extraction goes on past it,
        // translation refuses it).
    }
}

std::unique_ptr<TArguments> TCliContext::Parse(const QString &usage, const QString &description,
                                               const QStringList &args, const QList<QCommandLineOption> &options,
                                               int minPositional, int maxPositional, const QStringList &argumentHelp)
{
    auto parsed = std::make_unique<TArguments>();
    QCommandLineParser &parser = parsed->parser;
    parser.setApplicationDescription(description);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options);
    const QCommandLineOption json(QStringLiteral("json"),
                                  TCliText::tr("Prints a JSON array instead of tab-separated lines."));
    if (Listing)
        parser.addOption(json);
    const QCommandLineOption help(QStringLiteral("help"), TCliText::tr("Shows this help."));
    parser.addOption(help);
    const QString command = CliCommandOf(usage);
    const QStringList arguments = usage.mid(command.size()).split(u' ', Qt::SkipEmptyParts);
    if (!parser.parse(QStringList{QStringLiteral("lexifold-cli ") + command} + args))
        throw UsageError(TCliText::tr("%1 (see: lexifold-cli %2 --help)").arg(parser.errorText(), command));
    if (parser.isSet(help)) {
        // The arguments are listed here rather than by the parser, which would break their
        // names at the width of the longest option.
        QString text = TCliText::tr("Usage: lexifold-cli %1 [options]\n").arg(usage)
                       + parser.helpText().section(u'\n', 1);
        if (!text.endsWith(u'\n'))
            text += u'\n';
        text += ArgumentsHelp(arguments, argumentHelp);
        throw HelpRequested{text};
    }
    if (Listing && parser.isSet(json))
        Json = true;
    parsed->positional = parser.positionalArguments();
    const int count = int(parsed->positional.size());
    if (count < minPositional || count > maxPositional)
        throw UsageError(TCliText::tr("usage: lexifold-cli %1 [options] (see --help)").arg(usage));
    return parsed;
}

void TCliContext::SelectProject(const QString &project)
{
    ShowProject(ProjectRow(project));
}

void TCliContext::ChooseProject(const QString &project)
{
    const int row = ProjectRow(project);
    Dataset &projects = DM().ProductsList;
    const Dataset::Event cascade = std::exchange(projects.AfterScroll, nullptr);
    const auto restore = qScopeGuard([&projects, &cascade] { projects.AfterScroll = cascade; });
    projects.MoveTo(row);
    // Lists of a project chosen before would stand for this one.
    for (Dataset *list : {&DM().WordsList, &DM().FileName, &DM().Search, &DM().RegExpr})
        list->Close();
    m_cascadeHeld = true;
}

int TCliContext::ProjectRow(const QString &project)
{
    Dataset &projects = DM().ProductsList;
    const int idColumn = int(projects.FieldNames().indexOf(QStringLiteral("id")));
    const int nameColumn = int(projects.FieldNames().indexOf(QStringLiteral("ProductName")));
    int found = -1;
    for (int pass = 0; pass < 2 && found < 0; ++pass) {
        for (int row = 0; row < projects.RecordCount() && found < 0; ++row) {
            const QVariant value = projects.Value(row, pass == 0 ? idColumn : nameColumn);
            if (pass == 0 ? IsIntegerText(project) && value.toLongLong() == project.trimmed().toLongLong()
                          : value.toString() == project)
                found = row;
        }
    }
    if (found < 0)
        throw Error(TCliText::tr("No project with the id or name \"%1\" (see: lexifold-cli project list)").arg(project));
    return found;
}

int TCliContext::FileRow(const QString &fileId)
{
    const Dataset &files = DM().FileName;
    const int idColumn = int(files.FieldNames().indexOf(QStringLiteral("id")));
    for (int row = 0; files.IsOpen() && row < files.RecordCount(); ++row) {
        if (IsIntegerText(fileId) && files.Value(row, idColumn).toLongLong() == fileId.trimmed().toLongLong())
            return row;
    }
    throw Error(
        TCliText::tr("The project has no file with the id \"%1\" (see: lexifold-cli files PROJECT)").arg(fileId));
}

void TCliContext::SelectFile(const QString &fileId)
{
    try {
        SelectFileText(fileId);
    } catch (const EUnreadableFile &) {
        // The file's phrases are listed; the cascade marks the empty view as no text of it.
    }
}

void TCliContext::SelectFileText(const QString &fileId)
{
    Dataset &files = DM().FileName;
    const int row = FileRow(fileId);
    const bool current = row == files.CurrentRow();
    files.MoveTo(row);
    // A current file whose text could not be read is read again, so its error is met here.
    if (current && DM().UnreadFileId == files.FieldAsString(QStringLiteral("id")))
        DM().FileNameAfterScroll();
}

void TCliContext::SelectPhrase(const QString &phraseId)
{
    QSqlQuery owner = DM().Select(QStringLiteral("select ProductID, FileNameID from WordsList where id=?"),
                                  {IsIntegerText(phraseId) ? QVariant(phraseId.trimmed().toLongLong()) : QVariant()});
    if (!owner.next())
        throw Error(TCliText::tr("No phrase with the id \"%1\" (see: lexifold-cli phrases PROJECT)").arg(phraseId));
    SelectProject(owner.value(0).toString());
    SelectFile(owner.value(1).toString());
    if (!DM().WordsList.Locate(QStringLiteral("id"), phraseId.trimmed()))
        throw Error(TCliText::tr("No phrase with the id \"%1\" in its file's phrase list").arg(phraseId));
}

QStringList TCliContext::FileIds()
{
    QStringList ids;
    Dataset &files = DM().FileName;
    if (!files.IsOpen())
        return ids;
    const int idColumn = int(files.FieldNames().indexOf(QStringLiteral("id")));
    for (int row = 0; row < files.RecordCount(); ++row)
        ids << files.Value(row, idColumn).toString();
    return ids;
}

void TCliContext::Print(const QString &text)
{
    View.EndProgress();
    // In pieces, so a large file's text is not held a second time as UTF-8.
    constexpr qsizetype piece = 1 << 20;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype length = qMin(piece, text.size() - from);
        if (text[from + length - 1].isHighSurrogate() && from + length < text.size())
            ++length; // a pair is never cut in two
        const QByteArray bytes = QStringView(text).sliced(from, length).toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        from += length;
    }
}

void TCliContext::PrintError(const QString &message)
{
    View.EndProgress();
    const QByteArray bytes = (QStringLiteral("lexifold-cli: ") + message + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

} // namespace lexifold
