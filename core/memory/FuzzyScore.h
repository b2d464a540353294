#pragma once

#include <QString>
#include <QStringList>

namespace lexifold {

/// How alike two source texts are, 0 to 100, by edit distance over their words (blanks left
/// out, letter case ignored): inserting or deleting a word costs 1, replacing one costs the
/// share of its characters that change, so "file" for "files" costs 0.2 and "Save the file"
/// scores 93 against "Save the files". Equal texts score 100; a score under 100 means they
/// differ at least in case or blanks.
int FuzzyScore(const QString &a, const QString &b);

/// What replacing one word by another costs in FuzzyScore: the share of its characters that
/// change, 0 for equal words.
double WordReplaceCost(const QString &a, const QString &b);

/// The words FuzzyScore compares: blanks left out, letter case folded.
QStringList ScoredWords(const QString &text);

/// FuzzyScore over words already cut by ScoredWords, with the texts to tell equal from alike.
int FuzzyScore(const QStringList &a, const QStringList &b, bool textsEqual);

} // namespace lexifold
