/*
 * Resolves a token to a row by exact spelling first, then by case-folded spelling, skipping folded
 * candidates that the other version itself contains.
 */
#include "translate/TokenMatcher.h"

namespace lexifold {

TTokenMatcher::TTokenMatcher(const TPhrasePairList &otherVersion)
{
    m_otherTokens.reserve(otherVersion.size());
    for (const TPhrasePair &pair : otherVersion)
        m_otherTokens.insert(pair.Token);
}

void TTokenMatcher::Insert(const QString &token, int row)
{
    // A repeated token stops here, so it enters neither hash and the first row stands.
    if (m_exact.contains(token))
        return;
    m_exact.insert(token, row);
    m_folded[token.toCaseFolded()].append({token, row});
}

const int *TTokenMatcher::Find(const QString &token) const
{
    if (const auto exact = m_exact.constFind(token); exact != m_exact.cend())
        return &exact.value();
    const auto folded = m_folded.constFind(token.toCaseFolded());
    if (folded == m_folded.cend())
        return nullptr;
    // With "Save" inserted, Find("SAVE") gives its row, unless the other version also holds
    // "Save".
    for (const TRow &row : folded.value()) {
        if (!m_otherTokens.contains(row.Token))
            return &row.Row;
    }
    return nullptr;
}

} // namespace lexifold
