#include "translate/StoredTranslations.h"

#include "data/Dataset.h"

namespace lexifold {

bool IsBlankText(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > u' ')
            return false;
    }
    return true;
}

TStoredTranslations::TStoredTranslations(Dataset &allWords) : m_allWords(allWords)
{
    // The dataset's own statement has no id, so no order to take the first row by.
    m_allWords.Close();
    m_allWords.SetSQL(QStringLiteral("select id, SrcWord, DstWord from WordsList order by id"));
    m_allWords.Open();
    const int src = int(m_allWords.FieldNames().indexOf(QStringLiteral("SrcWord")));
    const int dst = int(m_allWords.FieldNames().indexOf(QStringLiteral("DstWord")));
    const int rows = m_allWords.RecordCount();
    m_index.Reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QString translation = m_allWords.Value(row, dst).toString();
        if (!IsBlankText(translation))
            m_index.Insert(m_allWords.Value(row, src).toString(), translation);
    }
}

TStoredTranslations::~TStoredTranslations()
{
    m_allWords.Close();
}

} // namespace lexifold
