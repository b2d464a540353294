/*
 * Gives a run over the phrase list its texts and takes back translations, by one of two paths
 * fixed in the constructor. A caller visits a row, gives it a translation and state, and calls End
 * after the last one. On the bulk path the list's current row stays put while prepared updates
 * write the database and the list's values are patched to match. Otherwise, and for rows the bulk
 * path can't take, the row is edited and posted through the Dataset.
 */
#include "commands/PhraseTranslations.h"

#include "data/BulkUpdate.h"
#include "data/IntegerText.h"
#include "data/datamodule.h"

namespace lexifold {

namespace {

const QString kDstWord = QStringLiteral("DstWord");

// Which columns a row's write sets, as bits of the index of its statement.
constexpr int kTranslationColumn = 1;
constexpr int kStateColumn = 2;
// The bits add up: translation and state together have index 1 + 2 = 3, and all three columns have
// 7.
constexpr int kPreviousColumn = 4;

// Gives -1 for a closed list or an id that is no integer. A row whose own project or file is null
// reads as 0 in Stored, so it doesn't match -1 either.
qint64 CurrentId(const Dataset &list)
{
    const QString id = list.IsOpen() ? list.FieldAsString(QStringLiteral("id")) : QString();
    return IsIntegerText(id) ? id.toLongLong() : -1;
}

} // namespace

// Column positions, project and file are looked up once, so the object must not be used across a
// change of any of them. A missing column has the position -1. Bulk writing needs the id,
// translation, state, project and file columns; the previous source may be missing, and Give then
// leaves it alone.
TPhraseTranslations::TPhraseTranslations(TDM &dm) : m_dm(dm)
{
    const QStringList &fields = dm.WordsList.FieldNames();
    m_id = int(fields.indexOf(QStringLiteral("id")));
    m_source = int(fields.indexOf(QStringLiteral("SrcWord")));
    m_translation = int(fields.indexOf(kDstWord));
    m_state = int(fields.indexOf(phrase_fields::State));
    m_previous = int(fields.indexOf(phrase_fields::PrevSrcWord));
    m_projectColumn = int(fields.indexOf(QStringLiteral("ProductID")));
    m_fileColumn = int(fields.indexOf(QStringLiteral("FileNameID")));
    m_project = CurrentId(dm.ProductsList);
    m_file = CurrentId(dm.FileName);
    m_bulk = dm.WritesInBulk() && m_id >= 0 && m_translation >= 0 && m_state >= 0 && m_projectColumn >= 0
             && m_fileColumn >= 0;
}

TPhraseTranslations::~TPhraseTranslations() = default;

int TPhraseTranslations::Count() const
{
    return m_dm.WordsList.RecordCount();
}

QString TPhraseTranslations::Source(int row) const
{
    return m_dm.WordsList.Value(row, m_source).toString();
}

QString TPhraseTranslations::Translation(int row) const
{
    return m_dm.WordsList.Value(row, m_translation).toString();
}

TPhraseState TPhraseTranslations::State(int row) const
{
    return m_state < 0 ? TPhraseState::Untranslated : PhraseStateOf(m_dm.WordsList.Value(row, m_state));
}

qint64 TPhraseTranslations::Id(int row) const
{
    return m_dm.WordsList.Value(row, m_id).toLongLong();
}

// On the bulk path only the row number is noted, which spares the list a move for each phrase; End
// catches up.
void TPhraseTranslations::Visit(int row)
{
    m_row = row;
    if (!m_bulk)
        m_dm.WordsList.MoveTo(row);
}

// A row the phrase writers would update in place, and nothing else: stored, and of the
// current project and file.
bool TPhraseTranslations::Stored(int row) const
{
    const Dataset &words = m_dm.WordsList;
    return !words.Value(row, m_id).isNull() && words.Value(row, m_projectColumn).toLongLong() == m_project
           && words.Value(row, m_fileColumn).toLongLong() == m_file;
}

// Each combination of columns gets its own statement, made when first needed and reused for later
// rows with the same combination.
TBulkUpdate &TPhraseTranslations::Update(int columns)
{
    std::unique_ptr<TBulkUpdate> &update = m_updates[columns];
    if (!update) {
        QStringList names;
        if (columns & kTranslationColumn)
            names << kDstWord;
        if (columns & kStateColumn)
            names << phrase_fields::State;
        if (columns & kPreviousColumn)
            names << phrase_fields::PrevSrcWord;
        update = std::make_unique<TBulkUpdate>(m_dm.Conn, QStringLiteral("WordsList"), names);
    }
    return *update;
}

// Returns whether the text differs from what the row held; a change of state alone gives false.
// The comparison is made first, before either path overwrites the old text.
bool TPhraseTranslations::Give(const QString &translation, TPhraseState state)
{
    Dataset &words = m_dm.WordsList;
    const bool changed = Translation(m_row) != translation;
    // A row under edit must go through the Dataset, or its pending changes would be bypassed; the
    // same goes for a row not yet stored or of another project or file.
    if (!m_bulk || words.IsEditing() || !Stored(m_row)) {
        words.MoveTo(m_row);
        if (!words.IsEditing())
            words.Edit();
        words.SetFieldAsString(kDstWord, translation);
        SetPhraseState(words, state);
        words.PostOrCancel();
        return changed;
    }
    // What an edit and a post would put in the row (ApplyTypedState, the phrase writers): the
    // columns that differ from what the row held, a previous source forgotten outside review.
    const QVariant listedTranslation = translation.isNull() ? QStringLiteral("") : translation;
    const QVariant listedState = qlonglong(state);
    int columns = 0;
    QList<TBoundValue> values;
    // The values must be added in the order in which Update names the columns: translation, state,
    // previous source.
    if (words.Value(m_row, m_translation) != listedTranslation) {
        columns |= kTranslationColumn;
        values << TBoundValue::Text(translation);
    }
    if (words.Value(m_row, m_state) != listedState) {
        columns |= kStateColumn;
        values << TBoundValue::Integer(qint64(state));
    }
    // Say a phrase goes from NeedsReview to Translated with its text unchanged and a previous
    // source stored: `columns` becomes 2 + 4 = 6, and the values are the state and a null.
    const bool forgetPrevious = m_previous >= 0 && state != TPhraseState::NeedsReview
                                && !words.Value(m_row, m_previous).toString().isEmpty();
    if (forgetPrevious) {
        columns |= kPreviousColumn;
        values << TBoundValue::Null();
    }
    if (columns == 0)
        return changed;
    // The database comes first: if Write raises an error, the list still shows the old values.
    // Afterwards only the columns written are patched.
    Update(columns).Write(Id(m_row), values);
    if (columns & kTranslationColumn)
        words.SetStoredValue(m_row, m_translation, listedTranslation);
    if (columns & kStateColumn)
        words.SetStoredValue(m_row, m_state, listedState);
    if (forgetPrevious)
        words.SetStoredValue(m_row, m_previous, QStringLiteral(""));
    return changed;
}

// A negative row means there is nothing to finish, and the list's position is left alone.
void TPhraseTranslations::End(bool pastLast)
{
    Dataset &words = m_dm.WordsList;
    if (m_row < 0)
        return;
    // Brings the list to the last visited row, where the other path already stands. With
    // `pastLast` it then goes one further, from row 4 to row 5 for example.
    if (m_bulk)
        words.MoveTo(m_row);
    if (pastLast)
        words.Next();
}

} // namespace lexifold
