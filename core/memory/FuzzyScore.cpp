#include "memory/FuzzyScore.h"

#include "text/TextDiff.h"

#include <algorithm>
#include <vector>

namespace lexifold {

namespace {

// Levenshtein distance of two words, by characters; a word of usual length needs no heap,
// as this runs for every pair of words of every candidate scored.
int CharDistance(const QString &a, const QString &b)
{
    constexpr qsizetype kShort = 64;
    int onStack[kShort + 1];
    std::vector<int> onHeap;
    int *row = onStack;
    if (b.size() > kShort) {
        onHeap.resize(size_t(b.size()) + 1);
        row = onHeap.data();
    }
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

double WordReplaceCost(const QString &a, const QString &b)
{
    if (a == b)
        return 0;
    return double(CharDistance(a, b)) / double(std::max(a.size(), b.size()));
}

QStringList ScoredWords(const QString &text)
{
    QStringList words;
    for (qsizetype at = 0, end = 0; at < text.size(); at = end) {
        end = WordEnd(text, at);
        if (!text[at].isSpace()) // a run of blanks
            words << text.mid(at, end - at).toCaseFolded();
    }
    return words;
}

int FuzzyScore(const QStringList &a, const QStringList &b, bool textsEqual)
{
    if (textsEqual)
        return 100;
    const qsizetype longest = std::max(a.size(), b.size());
    if (longest == 0)
        return 99; // both blank, yet not equal
    std::vector<double> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = double(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        double diagonal = row[0];
        row[0] = double(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const double above = row[size_t(j)];
            row[size_t(j)] = std::min(
                {above + 1, row[size_t(j - 1)] + 1, diagonal + WordReplaceCost(a[i - 1], b[j - 1])});
            diagonal = above;
        }
    }
    const int score = int(100.0 * (1.0 - row.back() / double(longest)) + 0.5);
    return std::clamp(score, 0, 99); // 100 is kept for texts that are equal
}

int FuzzyScore(const QString &a, const QString &b)
{
    return FuzzyScore(ScoredWords(a), ScoredWords(b), a == b);
}

} // namespace lexifold
