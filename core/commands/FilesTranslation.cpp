#include "commands/FilesTranslation.h"

#include "CoreText.h"
#include "WindowState.h"
#include "commands/PhraseFit.h"
#include "commands/Translation.h"
#include "regex/CodePageBytes.h"
#include "regex/RegExpr.h"
#include "translate/TranslatedPath.h"
#include "translate/TranslationRun.h"

#include <QFileInfo>
#include <QHash>

namespace lexifold {

namespace {

using TSettings = TFilesTranslation::TSettings;
using TJob = TFilesTranslation::TJob;

// The source bytes the workers take on at a time beyond one file: a project of large files is
// translated about one file at a time, as its memory allows.
constexpr qint64 kBytesInFlight = 64 << 20;

// One file on a worker thread: read, translated and read back as the window's "Translate" and
// "Save translated" do it, with the worker's own engine.
TFileTranslation TranslateJob(TRegExpr &engine, const TSettings &settings, const TJob &job)
{
    TFileTranslation done;
    if (job.Failure) {
        done.Failure = job.Failure;
        return done;
    }
    TScriptFile script;
    try {
        script = ReadScriptFile(job.FilePath + job.FileName, settings.CodePage);
    } catch (const EUnreadableFile &) {
        done.Unreadable = std::current_exception();
        return done;
    }
    try {
        done.Destination = TranslatedFilePath(job.FilePath, job.FileName, settings.SrcPath, settings.DstPath,
                                              settings.ReplaceWord, settings.ForWord);
        const TScriptEncoding encoding = SavedEncoding(script.FEncoding, script.FText, settings.CodePage);
        std::optional<QList<TReadPair>> source;
        std::exception_ptr unread; // why the source's pairs could not be read: an error only if the text changes
        try {
            source = ReadPairs(engine, settings.Expression, script.FText);
        } catch (const Error &) {
            unread = std::current_exception();
        }
        // The working text is the only copy of the source now, so the run makes its replacements
        // in that memory and the file is never held twice.
        engine.SetInputString(QString());
        TWorkingText working(engine, settings.Expression, std::exchange(script.FText, QString()));
        ReplacePhrases(working, job.Phrases, settings.UseToken, [](int) { return true; });
        const bool changed = working.Changed();
        engine.SetInputString(QString()); // so that only the working text holds what it works on
        const QString text = working.Take();
        // A text no replacement changed is the source's copy, which reads back as its source.
        if (changed && unread)
            std::rethrow_exception(unread);
        if (changed) {
            const QList<TReadBackProblem> problems = ReadBackProblems(*source,
                                                                      ReadPairs(engine, settings.Expression, text),
                                                                      text, job.Phrases, settings.UseToken,
                                                                      settings.Rule);
            if (!problems.isEmpty()) {
                done.ReadBackFailure = std::make_exception_ptr(TReadBackError(done.Destination, problems));
                return done;
            }
        }
        done.Saved = TSaveRun::WriteTemporary(done.Destination, text, encoding);
    } catch (...) {
        done.Failure = std::current_exception();
    }
    return done;
}

} // namespace

// The store side, used by the calling thread only.
struct TFilesTranslation::TStore {
    explicit TStore(TDM &dm) : Phrases(dm) {}
    TWrittenPhrases Phrases;
    qint64 Project = 0;
    QHash<QString, int> Rows; // file id -> row of the file list
    int PathColumn = -1, NameColumn = -1;
};

TFilesTranslation::TFilesTranslation(TWindowState &state, QStringList fileIds, int threads)
    : m_state(state), m_fileIds(std::move(fileIds)), m_store(std::make_unique<TStore>(state.DM)),
      m_workers(
          [settings = std::make_shared<TSettings>(
               TSettings{state.View().ExpressionText(), state.View().UseToken(), state.DM.ProjectEncoding(),
                         ExpressionEscaping(state.DM), state.DM.ProductsList.FieldAsString(QStringLiteral("SrcPath")),
                         state.DM.ProductsList.FieldAsString(QStringLiteral("DstPath")),
                         state.DM.ProductsList.FieldAsString(QStringLiteral("ReplaceWord")),
                         state.DM.ProductsList.FieldAsString(QStringLiteral("ForWord"))})] {
              auto engine = std::make_shared<TRegExpr>();
              engine->SetHighBytes(CodePageHighBytes(settings->CodePage));
              return [engine, settings](const TJob &job) { return TranslateJob(*engine, *settings, job); };
          },
          threads, 0, kBytesInFlight)
{
    // The workers read the files themselves: the text the cascade loaded for the current file
    // goes, so that a large file is not held twice.
    state.View().SetSourceText(QString());
    state.View().SetTranslationText(QString());
    state.DM.SourceFileId.clear();
    state.DM.TranslatedFileId.clear();
    const Dataset &files = state.DM.FileName;
    m_store->Project = state.DM.ProductsList.FieldAsString(QStringLiteral("id")).toLongLong();
    m_store->PathColumn = int(files.FieldNames().indexOf(QStringLiteral("FilePath")));
    m_store->NameColumn = int(files.FieldNames().indexOf(QStringLiteral("FileName")));
    const int idColumn = int(files.FieldNames().indexOf(QStringLiteral("id")));
    for (int row = 0; files.IsOpen() && row < files.RecordCount(); ++row)
        m_store->Rows.insert(files.Value(row, idColumn).toString(), row);
}

TFilesTranslation::~TFilesTranslation() = default;

std::optional<TFileTranslation> TFilesTranslation::Next()
{
    while (!m_workers.Full() && m_given < m_fileIds.size()) {
        TJob job = MakeJob(m_fileIds[m_given++]);
        const qint64 bytes = QFileInfo(job.FilePath + job.FileName).size();
        m_workers.Give(std::move(job), bytes);
    }
    if (!m_workers.Busy())
        return std::nullopt;
    return m_workers.Next();
}

TJob TFilesTranslation::MakeJob(const QString &fileId)
{
    TJob job;
    try {
        const auto row = m_store->Rows.constFind(fileId.trimmed());
        if (row == m_store->Rows.cend())
            throw Error(TCoreText::tr("The project has no file with the id \"%1\".").arg(fileId));
        const Dataset &files = m_state.DM.FileName;
        job.FilePath = files.Value(*row, m_store->PathColumn).toString();
        job.FileName = files.Value(*row, m_store->NameColumn).toString();
        job.Phrases = m_store->Phrases.Of(m_store->Project, fileId.trimmed().toLongLong());
    } catch (...) {
        job.Failure = std::current_exception();
    }
    return job;
}

} // namespace lexifold
