/*
 * Loads the translated, non-obsolete phrases of one target language, or of all when none is given,
 * into a case-insensitive in-memory index. The constructor queries and fills the index, Find then
 * reads only that, and the destructor closes the dataset.
 */
#include "translate/StoredTranslations.h"

#include "data/Dataset.h"
#include "data/PhraseState.h"

namespace lexifold {

bool IsBlankText(const QString &text)
{
    for (const QChar c : text) {
        // Only U+0020 and below count as blank, so a no-break space (U+00A0) is text; an empty
        // string is blank.
        if (c.unicode() > u' ')
            return false;
    }
    return true;
}

TStoredTranslations::TStoredTranslations(Dataset &allWords, const QString &language) : m_allWords(allWords)
{
    // The dataset's own statement has no id, so no order to take the first row by.
    m_allWords.Close();
    QString sql = QStringLiteral(
                      "select w.id, w.SrcWord, w.DstWord from WordsList w where w.State = %1 and w.Obsolete = 0")
                      .arg(int(TPhraseState::Translated));
    if (!language.isEmpty())
        sql += QStringLiteral(
            " and w.ProductID in (select p.id from ProductsList p where lower(p.Language) = lower(:language))");
    m_allWords.SetSQL(sql + QStringLiteral(" order by w.id"));
    // The placeholder is in the SQL only when a language was given, so the binding follows the
    // same condition.
    if (!language.isEmpty())
        m_allWords.BindValue(QStringLiteral(":language"), language);
    m_allWords.Open();
    const int src = int(m_allWords.FieldNames().indexOf(QStringLiteral("SrcWord")));
    const int dst = int(m_allWords.FieldNames().indexOf(QStringLiteral("DstWord")));
    const int rows = m_allWords.RecordCount();
    m_index.Reserve(rows);
    for (int row = 0; row < rows; ++row)
        m_index.Insert(m_allWords.Value(row, src).toString(), m_allWords.Value(row, dst).toString());
}

TStoredTranslations::~TStoredTranslations()
{
    m_allWords.Close();
}

} // namespace lexifold
