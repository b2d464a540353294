#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lexifold {

/// One piece of the difference between two texts: kept, removed from the first or added in
/// the second.
struct TDiffPiece {
    enum class Kind { Same, Removed, Added };
    Kind kind;
    QString text;
    bool operator==(const TDiffPiece &other) const = default;
};

/// A text cut into words: runs of letters and digits, runs of blanks, and any other single
/// character each on its own; joined they give the text back.
QStringList SplitIntoWords(const QString &text);

/// Where the word of SplitIntoWords that starts at `from` ends: for cutting a text into words
/// without a string each.
qsizetype WordEnd(QStringView text, qsizetype from);

/// The differences between an old and a new text, word by word (a word is a run of letters
/// and digits, a run of blanks, or any other single character); pieces of one kind in a row
/// are joined, and of a change the removed piece comes before the added one.
QList<TDiffPiece> DiffWords(const QString &before, const QString &after);

/// The differences as one line of text, as wdiff marks them: [-removed-]{+added+}.
QString MarkedDiff(const QList<TDiffPiece> &pieces);

} // namespace lexifold
