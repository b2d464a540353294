/*
 * Tallies phrases by translation state and counts the source words still to translate, from the
 * WordsList rows that are not obsolete. For a project, the files are listed first and the phrases
 * are then sorted into them through a map from file id to list position; for a single file, the
 * rows go straight into one tally. Both paths share one counting helper, so a state weighs the
 * same in either result.
 */
#include "commands/Progress.h"

#include "data/PhraseState.h"
#include "data/datamodule.h"

#include <QHash>
#include <QSqlQuery>

namespace lexifold {

namespace {

void Count(TProgress &progress, TPhraseState state, const QString &source)
{
    ++progress.Total;
    switch (state) {
    case TPhraseState::Translated:
        ++progress.Translated;
        // Returning here skips the word count below, so translated phrases add nothing to
        // WordsLeft.
        return;
    case TPhraseState::NeedsReview:
        ++progress.NeedsReview;
        break;
    case TPhraseState::Untranslated:
        ++progress.Untranslated;
        break;
    }
    progress.WordsLeft += SourceWords(source);
}

} // namespace

TProgress &TProgress::operator+=(const TProgress &other)
{
    Total += other.Total;
    Translated += other.Translated;
    NeedsReview += other.NeedsReview;
    Untranslated += other.Untranslated;
    WordsLeft += other.WordsLeft;
    return *this;
}

int SourceWords(const QString &text)
{
    int words = 0;
    bool inRun = false;
    bool counted = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            inRun = false;
            continue;
        }
        // A run counts at its first letter or digit and not again: "Save 3 files - %1!" gives 4,
        // as the dash holds neither.
        if (!inRun) {
            inRun = true;
            counted = false;
        }
        if (!counted && c.isLetterOrNumber()) {
            counted = true;
            ++words;
        }
    }
    return words;
}

QList<TFileProgress> ProjectProgress(TDM &dm, qint64 projectId, std::optional<qint64> fileId)
{
    QList<TFileProgress> files;
    QHash<qint64, int> index;
    QString fileFilter = fileId ? QStringLiteral(" and id=?") : QString();
    QVariantList values{projectId};
    // Both selects bind this list, so the project id must stay first and the file id second, as in
    // their where clauses.
    if (fileId)
        values << *fileId;
    QSqlQuery list
        = dm.Select(QStringLiteral(
                        "select id, coalesce(FilePath, '') || coalesce(FileName, '') from FileName where ProductID=?")
                        + fileFilter + QStringLiteral(" order by id"),
                    values);
    while (list.next()) {
        index.insert(list.value(0).toLongLong(), int(files.size()));
        files.append({list.value(0).toLongLong(), list.value(1).toString(), {}});
    }
    QSqlQuery phrases
        = dm.Select(QStringLiteral("select FileNameID, State, SrcWord from WordsList where ProductID=? and Obsolete=0")
                        + (fileId ? QStringLiteral(" and FileNameID=?") : QString()),
                    values);
    while (phrases.next()) {
        const auto it = index.constFind(phrases.value(0).toLongLong());
        // A phrase whose file is not in the list is skipped; a listed file without phrases keeps
        // its zero counts.
        if (it != index.cend())
            Count(files[it.value()].Counts, PhraseStateOf(phrases.value(1)), phrases.value(2).toString());
    }
    return files;
}

TProgress FileProgress(TDM &dm, qint64 fileId)
{
    TProgress progress;
    QSqlQuery phrases
        = dm.Select(QStringLiteral("select State, SrcWord from WordsList where FileNameID=? and Obsolete=0"), {fileId});
    while (phrases.next())
        Count(progress, PhraseStateOf(phrases.value(0)), phrases.value(1).toString());
    return progress;
}

} // namespace lexifold
