// The phrase writers: the phrase list is cached, so every post and delete of a phrase reaches
// the store through these statements. Values are always bound, never spliced into the text.

#include "data/datamodule.h"

#include "CoreText.h"
#include "Error.h"
#include "data/IntegerText.h"
#include "data/PhraseState.h"
#include "data/Transaction.h"

namespace lexifold {

namespace {

// A field never set reads as a null text, which the driver would store as NULL.
QString StoredText(const Dataset &phrases, const QString &field)
{
    const QString text = phrases.FieldAsString(field);
    return text.isNull() ? QStringLiteral("") : text;
}

// A number field never set (a new row) stores 0: untranslated, not obsolete.
qlonglong StoredNumber(const Dataset &phrases, const QString &field)
{
    return phrases.HasField(field) ? phrases.FieldAsString(field).toLongLong() : 0;
}

QVariant StoredPrevSource(const Dataset &phrases)
{
    const QString text = phrases.HasField(phrase_fields::PrevSrcWord)
                             ? phrases.FieldAsString(phrase_fields::PrevSrcWord)
                             : QString();
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

} // namespace

void TDM::WordsListBeforePost()
{
    m_busyBeforeWrite = std::exchange(FBusy, true);
    ApplyTypedState(WordsList);
}

void TDM::WordsListAfterPost()
{
    // FBusy goes back to what it held before the write, whether the statement ran or failed, so
    // a bulk command that holds the cascade keeps it held through its own posts.
    TBusyGuard busy(*this, m_busyBeforeWrite);
    TControlsGuard controls{&WordsList};
    const QString project = ProductsList.IsOpen() ? ProductsList.FieldAsString(QStringLiteral("id")) : QString();
    const QString file = FileName.IsOpen() ? FileName.FieldAsString(QStringLiteral("id")) : QString();
    // Without both ids the row would belong to nothing.
    if (!IsIntegerText(project) || !IsIntegerText(file))
        throw Error(TCoreText::tr("The phrase cannot be stored: choose a project and one of its files first."));
    const QString id = WordsList.FieldAsString(QStringLiteral("id")).trimmed();
    if (!id.isEmpty()) {
        UpdateStoredPhrase(id, project.toLongLong(), file.toLongLong());
        return;
    }
    const QVariantList values = {project.toLongLong(),
                                 StoredText(WordsList, QStringLiteral("SrcWord")),
                                 StoredText(WordsList, QStringLiteral("DstWord")),
                                 file.toLongLong(),
                                 StoredText(WordsList, QStringLiteral("Token")),
                                 StoredNumber(WordsList, phrase_fields::State),
                                 StoredPrevSource(WordsList),
                                 StoredNumber(WordsList, phrase_fields::Obsolete)};
    const QVariant newId = RunCommand(
        QStringLiteral(
            "insert into WordsList (ProductID, SrcWord, DstWord, FileNameID, Token, State, PrevSrcWord, Obsolete)"
            " values (?, ?, ?, ?, ?, ?, ?, ?)"),
        values);
    // The list learns the new row's id at once, so a further edit updates it and a delete
    // removes it from the store.
    WordsList.SetSnapshotValue(QStringLiteral("id"), newId.toLongLong());
    WordsList.SetSnapshotValue(QStringLiteral("ProductID"), project.toLongLong());
    WordsList.SetSnapshotValue(QStringLiteral("FileNameID"), file.toLongLong());
    for (const QString &field : {phrase_fields::State, phrase_fields::Obsolete})
        if (WordsList.HasField(field))
            WordsList.SetSnapshotValue(field, StoredNumber(WordsList, field));
    if (WordsList.HasField(QStringLiteral("FileName")))
        WordsList.SetSnapshotValue(QStringLiteral("FileName"), FileName.FieldAsString(QStringLiteral("FileName")));
}

void TDM::UpdateStoredPhrase(const QString &id, qlonglong project, qlonglong file)
{
    // Only the fields changed since the row was read: a translation lexifold-cli or another
    // window wrote meanwhile is not overwritten by an edit of another field.
    QStringList columns;
    QVariantList values;
    const auto write = [&](const QString &field, const QVariant &value) {
        columns << field + QStringLiteral("=?");
        values << value;
    };
    for (const QString &field : {QStringLiteral("SrcWord"), QStringLiteral("DstWord"), QStringLiteral("Token")})
        if (WordsList.FieldChanged(field))
            write(field, StoredText(WordsList, field));
    for (const QString &field : {phrase_fields::State, phrase_fields::Obsolete})
        if (WordsList.HasField(field) && WordsList.FieldChanged(field))
            write(field, StoredNumber(WordsList, field));
    if (WordsList.HasField(phrase_fields::PrevSrcWord) && WordsList.FieldChanged(phrase_fields::PrevSrcWord))
        write(phrase_fields::PrevSrcWord, StoredPrevSource(WordsList));
    // A posted phrase belongs to the current project and file.
    if (WordsList.FieldAsInteger(QStringLiteral("ProductID")) != project)
        write(QStringLiteral("ProductID"), project);
    if (WordsList.FieldAsInteger(QStringLiteral("FileNameID")) != file)
        write(QStringLiteral("FileNameID"), file);
    if (columns.isEmpty())
        return;
    RunCommand(QStringLiteral("update WordsList set ") + columns.join(QStringLiteral(", "))
                   + QStringLiteral(" where id=?"),
               values + QVariantList{id});
}

void TDM::WordsListBeforeDelete()
{
    m_busyBeforeWrite = std::exchange(FBusy, true);
    try {
        FDeletedWordId = WordsList.FieldAsString(QStringLiteral("id"));
    } catch (const Error &) {
        // The id stays as the last delete left it.
    }
}

void TDM::WordsListAfterDelete()
{
    TBusyGuard busy(*this, m_busyBeforeWrite);
    TControlsGuard controls{&WordsList};
    if (!FDeletedWordId.isEmpty())
        RunCommand(QStringLiteral("delete from WordsList where id=?"), {FDeletedWordId});
}

void TDM::DeleteFilePhrases()
{
    const QString project = ProductsList.IsOpen() ? ProductsList.FieldAsString(QStringLiteral("id")) : QString();
    const QString file = FileName.IsOpen() ? FileName.FieldAsString(QStringLiteral("id")) : QString();
    if (project.isEmpty() || file.isEmpty())
        return;
    RunCommand(QStringLiteral("delete from WordsList where ProductID=? and FileNameID=?"), {project, file});
    WordsList.Close();
    WordsList.Open();
}

} // namespace lexifold
