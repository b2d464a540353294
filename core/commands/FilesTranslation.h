#pragma once

#include "commands/OrderedWorkers.h"
#include "text/SaveRun.h"
#include "text/ScriptFile.h"
#include "translate/Escaping.h"
#include "translate/ReadBack.h"

#include <QStringList>

#include <exception>
#include <memory>
#include <optional>

namespace lexifold {

class TWindowState;

/// One file of a translation run over many files, as its worker left it: the translation written
/// to a temporary file beside its destination, ready to be adopted into a save run, or why not.
struct TFileTranslation {
    QString Destination; ///< where "Save translated" writes the file
    TSaveRun::TTemporary Saved;
    /// The file could not be read (an EUnreadableFile): it is left out, the run goes on.
    std::exception_ptr Unreadable;
    /// What ended the file's run (the store, the expression): the command ends with it.
    std::exception_ptr Failure;
    /// The translation does not read back (a TReadBackError): it is not written.
    std::exception_ptr ReadBackFailure;
};

/// Translates files of the current project, each as "Translate" and the read-back of "Save
/// translated" would, and hands them back in the order given. The files are independent: the
/// calling thread reads each file's phrases from the store, and worker threads, each with its own
/// expression engine, read, translate and read back the files and write each translation to a
/// temporary file (TSaveRun::WriteTemporary); the caller adopts each into its save run, or lets
/// it go, which removes it. A write error is the file's Failure.
class TFilesTranslation {
public:
    /// fileIds: files of the current project. threads: 0 for as many as the machine runs at once.
    TFilesTranslation(TWindowState &state, QStringList fileIds, int threads = 0);
    ~TFilesTranslation();
    TFilesTranslation(const TFilesTranslation &) = delete;
    TFilesTranslation &operator=(const TFilesTranslation &) = delete;

    /// The next file's translation, in the order of the ids; none after the last.
    std::optional<TFileTranslation> Next();

    /// What every file's run shares, read from the current project once.
    struct TSettings {
        QString Expression;
        bool UseToken = true;
        QString CodePage; // the project's legacy code page
        TEscaping Rule;
        QString SrcPath, DstPath, ReplaceWord, ForWord;
    };
    /// One file's work, given by the calling thread.
    struct TJob {
        QString FilePath, FileName;
        QList<TWrittenPhrase> Phrases;
        std::exception_ptr Failure; // reading its phrases failed: reported at its place in the order
    };

private:
    TJob MakeJob(const QString &fileId);

    TWindowState &m_state;
    QStringList m_fileIds;
    qsizetype m_given = 0;
    struct TStore;
    std::unique_ptr<TStore> m_store;
    TOrderedWorkers<TJob, TFileTranslation> m_workers;
};

} // namespace lexifold
