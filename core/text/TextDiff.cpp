/*
 * Cuts two texts into words, finds what was kept, removed or added between them, and can print the
 * result as one marked line. The equal words at both ends are set aside first, so the costly table
 * covers just the middle where the texts differ. A helper adds the pieces in reading order and
 * merges neighbours of the same kind. The kept and added pieces joined give the new text, the kept
 * and removed ones the old.
 */
#include "text/TextDiff.h"

#include <QStringList>
#include <vector>

namespace lexifold {

namespace {

enum class CharClass { Word, Blank, Other };

CharClass ClassOf(QChar c)
{
    // A combining mark belongs to the word, so an accent stored as its own character does not
    // split it.
    if (c.isLetterOrNumber() || (c.unicode() >= 0x80 && c.isMark())) // no mark is ASCII
        return CharClass::Word;
    return c.isSpace() ? CharClass::Blank : CharClass::Other;
}

} // namespace

qsizetype WordEnd(QStringView text, qsizetype from)
{
    // The caller must pass from below text.size(). The result is at least from + 1, which is what
    // lets SplitIntoWords finish.
    const CharClass kind = ClassOf(text[from]);
    qsizetype end = from + 1;
    if (kind != CharClass::Other)
        while (end < text.size() && ClassOf(text[end]) == kind)
            ++end;
    return end;
}

QStringList SplitIntoWords(const QString &text)
{
    QStringList words;
    for (qsizetype at = 0, end = 0; at < text.size(); at = end) {
        end = WordEnd(text, at);
        words << text.mid(at, end - at);
    }
    return words;
}

namespace {

void Append(QList<TDiffPiece> &pieces, TDiffPiece::Kind kind, const QString &text)
{
    if (!pieces.isEmpty() && pieces.last().kind == kind)
        pieces.last().text += text;
    else
        pieces.append({kind, text});
}

// Longer texts than this many word pairs are shown as removed whole and added whole: the table
// of common runs grows with the product of the two lengths.
constexpr qsizetype kMaxCells = 4'000'000;

} // namespace

QList<TDiffPiece> DiffWords(const QString &before, const QString &after)
{
    const QStringList a = SplitIntoWords(before);
    const QStringList b = SplitIntoWords(after);
    QList<TDiffPiece> pieces;
    // The common start and end need no table.
    qsizetype start = 0;
    while (start < a.size() && start < b.size() && a[start] == b[start])
        ++start;
    qsizetype endA = a.size();
    qsizetype endB = b.size();
    // The tests against start keep the common end from reusing words of the common start: with "a
    // a" and "a", the one word of the second text is matched once.
    while (endA > start && endB > start && a[endA - 1] == b[endB - 1]) {
        --endA;
        --endB;
    }
    for (qsizetype i = 0; i < start; ++i)
        Append(pieces, TDiffPiece::Kind::Same, a[i]);
    const qsizetype n = endA - start;
    const qsizetype m = endB - start;
    // This counts the differing middle alone, so two long texts with a small change still get a
    // word-by-word result.
    if (n * m > kMaxCells) {
        for (qsizetype i = start; i < endA; ++i)
            Append(pieces, TDiffPiece::Kind::Removed, a[i]);
        for (qsizetype j = start; j < endB; ++j)
            Append(pieces, TDiffPiece::Kind::Added, b[j]);
    } else {
        // common[i][j]: the longest common run of words of a[start+i..] and b[start+j..].
        std::vector<int> common(size_t((n + 1) * (m + 1)), 0);
        auto at = [&](qsizetype i, qsizetype j) -> int & { return common[size_t(i * (m + 1) + j)]; };
        // Filled from the end backwards, since a cell needs its neighbours below and to the right.
        // The extra row and column stay 0 and serve as the base case.
        for (qsizetype i = n - 1; i >= 0; --i)
            for (qsizetype j = m - 1; j >= 0; --j)
                at(i, j) = a[start + i] == b[start + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
        qsizetype i = 0;
        qsizetype j = 0;
        // Removed words before added ones where both orders keep as much in common.
        QString removed;
        QString added;
        // Changes are gathered until the next kept word, so a mixed run of removals and additions
        // comes out as one removed and one added piece.
        auto flush = [&] {
            if (!removed.isEmpty())
                Append(pieces, TDiffPiece::Kind::Removed, std::exchange(removed, QString()));
            if (!added.isEmpty())
                Append(pieces, TDiffPiece::Kind::Added, std::exchange(added, QString()));
        };
        // On a tie the old word goes first: for "x" against "y" both neighbours are 0, so x is
        // removed and then y added. Once one text is used up, the rest of the other follows.
        while (i < n || j < m) {
            if (i < n && j < m && a[start + i] == b[start + j]) {
                flush();
                Append(pieces, TDiffPiece::Kind::Same, a[start + i]);
                ++i;
                ++j;
            } else if (j >= m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
                removed += a[start + i++];
            } else {
                added += b[start + j++];
            }
        }
        flush();
    }
    for (qsizetype i = endA; i < a.size(); ++i)
        Append(pieces, TDiffPiece::Kind::Same, a[i]);
    return pieces;
}

QString MarkedDiff(const QList<TDiffPiece> &pieces)
{
    QString text;
    for (const TDiffPiece &piece : pieces) {
        switch (piece.kind) {
        case TDiffPiece::Kind::Same:
            text += piece.text;
            break;
        case TDiffPiece::Kind::Removed:
            text += QStringLiteral("[-") + piece.text + QStringLiteral("-]");
            break;
        case TDiffPiece::Kind::Added:
            text += QStringLiteral("{+") + piece.text + QStringLiteral("+}");
            break;
        }
    }
    return text;
}

} // namespace lexifold
