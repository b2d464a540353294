#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace lexifold {

class TDM;

/// How far the translation of a file or a project stands. Obsolete phrases are not counted.
struct TProgress {
    int Total = 0;
    int Translated = 0;
    int NeedsReview = 0;
    int Untranslated = 0;
    /// Words of the source texts not translated yet (untranslated and to review).
    qint64 WordsLeft = 0;

    TProgress &operator+=(const TProgress &other);
    bool operator==(const TProgress &other) const = default;
};

/// One file of a project with its progress.
struct TFileProgress {
    qint64 FileId = 0;
    QString Path; // FilePath followed by FileName
    TProgress Counts;
};

/// The number of words of a text: runs of characters between blanks that hold a letter or a
/// digit (a lone dash or a placeholder of signs only is no word).
int SourceWords(const QString &text);

/// The progress of every file of a project, in file-list order, or of one of its files.
QList<TFileProgress> ProjectProgress(TDM &dm, qint64 projectId, std::optional<qint64> fileId = std::nullopt);

/// The progress of one file ("120 / 353 translated, 12 to review").
TProgress FileProgress(TDM &dm, qint64 fileId);

} // namespace lexifold
