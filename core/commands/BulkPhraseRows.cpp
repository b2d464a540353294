#include "commands/BulkPhraseRows.h"

#include "data/PhraseState.h"
#include "data/datamodule.h"

namespace lexifold {

TBulkPhraseRows::TBulkPhraseRows(TDM &dm, TBulkInsert::Checks checks)
    : m_checkedHere(checks == TBulkInsert::Checks::Caller && TNewPhraseChecks::Possible(dm.Conn)),
      m_rows(dm.Conn, QStringLiteral("WordsList"),
             {QStringLiteral("ProductID"), QStringLiteral("SrcWord"), QStringLiteral("DstWord"),
              QStringLiteral("FileNameID"), QStringLiteral("Token"), phrase_fields::State, phrase_fields::PrevSrcWord,
              phrase_fields::Obsolete},
             m_checkedHere ? TBulkInsert::Checks::Caller : TBulkInsert::Checks::Store)
{
    if (m_checkedHere)
        m_checks.emplace(dm.Conn);
}

void TBulkPhraseRows::RequireParents(qint64 project, qint64 file, const QString &path)
{
    if (m_checks)
        m_checks->RequireParents(project, file, path);
}

void TBulkPhraseRows::Add(qint64 project, qint64 file, const TNewPhrase &phrase)
{
    m_rows.AddInteger(project);
    m_rows.AddText(phrase.SrcWord);
    m_rows.AddText(phrase.DstWord);
    m_rows.AddInteger(file);
    m_rows.AddText(phrase.Token);
    m_rows.AddInteger(int(phrase.State));
    // The source a phrase had before is kept only while its translation needs review.
    if (phrase.State == TPhraseState::NeedsReview && !phrase.PrevSrcWord.isEmpty())
        m_rows.AddText(phrase.PrevSrcWord);
    else
        m_rows.AddNull();
    m_rows.AddInteger(0);
    // A row the memory's triggers index goes through them.
    if (m_checks && TNewPhraseChecks::FiresInsertTriggers(phrase.State, false))
        m_rows.EndCheckedRow();
    else
        m_rows.EndRow();
}

void TBulkPhraseRows::AddUntranslated(qint64 project, qint64 file, const TEncodedPairs &pairs)
{
    for (qsizetype i = 0; i < pairs.Size(); ++i) {
        // Held from the first row, and again after each write, which lets go of what it wrote.
        if (i == 0 || m_rows.Queued() == 0)
            m_rows.Keep(pairs.Bytes());
        m_rows.AddInteger(project);
        m_rows.AddUtf8InPlace(pairs.Phrase(i));
        m_rows.AddUtf8InPlace({}); // no translation
        m_rows.AddInteger(file);
        m_rows.AddUtf8InPlace(pairs.Token(i));
        m_rows.AddInteger(int(TPhraseState::Untranslated));
        m_rows.AddNull();
        m_rows.AddInteger(0);
        m_rows.EndRow();
    }
}

} // namespace lexifold
