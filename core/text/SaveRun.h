#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace lexifold {

struct TScriptEncoding;

/// The files one command saves together (a translation run over a project). Each file is
/// written at once to a temporary file beside its destination; Commit then makes all of them
/// durable in one pass and renames each over its destination. Waiting on the disk once per
/// run instead of once per file is what makes a run of thousands of files quick, and a crash
/// at any moment still leaves every destination file either as it was or wholly new.
/// Used from one thread (its temporary files may be written on others); not copyable.
class TSaveRun {
    struct TPendingFile {
        QByteArray temporary; // local 8-bit paths, as the system calls take them
        QByteArray destination;
        QString path; // the destination as the caller named it, for messages
    };

public:
    /// A file written to its temporary name beside its destination and not yet part of a run:
    /// any thread may write one (WriteTemporary) for the run's thread to adopt. The temporary
    /// file is removed unless a run took it.
    class TTemporary {
    public:
        TTemporary() = default;
        ~TTemporary();
        TTemporary(TTemporary &&other) noexcept;
        TTemporary &operator=(TTemporary &&other) noexcept;
        TTemporary(const TTemporary &) = delete;
        TTemporary &operator=(const TTemporary &) = delete;
        bool IsEmpty() const { return m_file.temporary.isEmpty(); }

    private:
        friend class TSaveRun;
        explicit TTemporary(TPendingFile file) : m_file(std::move(file)) {}
        TPendingFile m_file;
    };

    TSaveRun() = default;
    /// Removes the temporary files that were never renamed.
    ~TSaveRun();
    TSaveRun(const TSaveRun &) = delete;
    TSaveRun &operator=(const TSaveRun &) = delete;

    /// Writes the bytes to a new temporary file in the destination's folder (created when
    /// missing); the destination itself is untouched until Commit. A destination that is a
    /// symbolic link is saved to the file it names, as a single save does.
    void Write(const QString &path, const QByteArray &bytes);
    /// Writes the text in the encoding the same way, encoded piece by piece as it is written, so
    /// no encoded copy of the whole file is held; a text the encoding cannot hold creates nothing.
    void Write(const QString &path, const QString &text, const TScriptEncoding &encoding);
    /// Write's first half, on any thread: the text written to a temporary file as Write does it,
    /// raising as Write does; the run it is adopted into renames it.
    static TTemporary WriteTemporary(const QString &path, const QString &text, const TScriptEncoding &encoding);
    /// Takes a temporary file into the run, after the files written or adopted before it.
    void Adopt(TTemporary file);

    /// Flushes every temporary file to disk (one sync per file system), renames each over
    /// its destination in the order written, removes from those folders the temporary files
    /// that killed runs left there (RemoveDeadRunsTemporaries), and flushes the renames. Raises
    /// the first failure naming the file; the files renamed before it stay saved.
    void Commit();

    /// The number of files written and not yet renamed.
    qsizetype Pending() const { return m_pending.size(); }

private:
    using TSink = std::function<void(const QByteArray &)>;
    static TPendingFile WritePieces(const QString &path, const std::function<void(const TSink &)> &pieces);

    QList<TPendingFile> m_pending;
};

} // namespace lexifold
