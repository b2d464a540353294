#pragma once

#include "workbench/PhrasePairList.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace lexifold {

/// Finds the phrase-list row of a token read from another version of a file: the row of exactly
/// that token; failing that, the row of a token that differs from it only in letter case, as long
/// as that other token is not itself in the other version (there "dateformatY" and "dateformaty"
/// are two tokens, not one). Of rows with the same token the first inserted wins.
class TTokenMatcher {
public:
    explicit TTokenMatcher(const TPhrasePairList &otherVersion);

    void Insert(const QString &token, int row);
    /// The row for the token; null when there is none.
    const int *Find(const QString &token) const;

private:
    struct TRow {
        QString Token;
        int Row;
    };
    QSet<QString> m_otherTokens;
    QHash<QString, int> m_exact;
    QHash<QString, QList<TRow>> m_folded; // by case-folded token, in insertion order
};

} // namespace lexifold
