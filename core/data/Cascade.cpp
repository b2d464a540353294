// The navigation cascade of the data module: a new current project, file or phrase brings
// everything below it into line.

#include "data/datamodule.h"

#include "MainView.h"
#include "data/IntegerText.h"
#include "text/ScriptFile.h"

namespace lexifold {

void TDM::ProductsListBeforeOpen()
{
    FBusy = true;
}

void TDM::ProductsListAfterOpen()
{
    FBusy = false;
}

void TDM::ProductsListBeforeScroll()
{
    for (Dataset *d : {&WordsList, &FileName, &Search, &RegExpr})
        if (d->IsOpen())
            d->LeavePendingEdit();
}

void TDM::FileNameBeforeScroll()
{
    if (WordsList.IsOpen())
        WordsList.LeavePendingEdit();
}

void TDM::ProductsListAfterScroll()
{
    View->SetSourceText(QString());
    View->SetTranslationText(QString());
    TranslatedFileId.clear();
    SourceFileId.clear();
    UnreadFileId.clear();
    if (FBusy)
        return;
    const QString project = ProductsList.FieldAsString(QStringLiteral("id"));
    if (!IsIntegerText(project))
        return;

    m_pendingMask.reset();
    Search.Close();
    Search.SetSQL(QStringLiteral("select * from Search where ProductID=") + project + QStringLiteral(" order by id"));
    Search.Open();
    // Runs StoreFileMask at once when the text changes.
    View->SetMaskText(Search.FieldAsString(QStringLiteral("FileExt")));

    RegExpr.Close();
    RegExpr.SetSQL(QStringLiteral("select * from RegExpr order by id"));
    RegExpr.Open();
    const QString expression = ProductsList.FieldAsString(QStringLiteral("RegExprID"));
    if (IsIntegerText(expression))
        RegExpr.Locate(QStringLiteral("id"), expression);

    FileName.Close();
    FileName.SetSQL(QStringLiteral("select * from FileName where ProductID=") + project
                    + QStringLiteral(" order by id"));
    FileName.Open();
}

void TDM::FileNameAfterScroll()
{
    if (FBusy)
        return;
    const QString project = ProductsList.FieldAsString(QStringLiteral("id"));
    const QString file = FileName.FieldAsString(QStringLiteral("id"));
    if (IsIntegerText(project) && IsIntegerText(file)) {
        // Obsolete phrases no longer occur in the file: listed by the command line only.
        WordsList.Close();
        WordsList.SetSQL(QStringLiteral("select * from vwWordsList where (ProductID=") + project
                         + QStringLiteral(") and (FileNameID=") + file
                         + QStringLiteral(") and (Obsolete=0) order by id"));
        WordsList.Open();
    }
    // The translation view belongs to the file it was made from.
    View->SetTranslationText(QString());
    TranslatedFileId.clear();
    SourceFileId.clear();
    UnreadFileId.clear();
    const QString path = CurrentFilePath();
    if (path.isEmpty())
        return;
    View->SetSourceText(QString()); // the old text goes before the new one is read
    UnreadFileId = file;            // until its text is in the view, so nothing takes the empty view for it
    const TScriptFile script = ReadScriptFile(path, ProjectEncoding());
    UnreadFileId.clear();
    SourceEncoding = script.FEncoding;
    View->SetSourceText(script.FText);
    SourceFileId = file;
    if (View->TranslateAfterLoading() && TranslateCurrentFile)
        TranslateCurrentFile();
}

void TDM::WordsListAfterScroll()
{
    if (FBusy)
        return;
    if (View->MainPageActive() && LocatePhrase)
        LocatePhrase(WordsList.FieldAsString(QStringLiteral("Token")),
                     WordsList.FieldAsString(QStringLiteral("SrcWord")), View->UseToken());
}

void TDM::StoreFileMask()
{
    // Search still holds the row of the project that was current before the insert.
    if (ProductsList.GetState() == Dataset::State::Inserting) {
        m_pendingMask = View->MaskText();
        return;
    }
    if (Search.GetState() != Dataset::State::Editing)
        Search.Edit();
    if (!Search.IsEditing())
        return;
    Search.SetFieldAsString(QStringLiteral("FileExt"), View->MaskText());
    Search.SetFieldAsString(QStringLiteral("ProductID"), ProductsList.FieldAsString(QStringLiteral("id")));
    Search.Post();
}

void TDM::RegExprAfterPost()
{
    if (!ProductsList.IsEditing())
        ProductsList.Edit();
    if (ProductsList.GetState() != Dataset::State::Editing)
        return;
    ProductsList.SetFieldAsString(QStringLiteral("RegExprID"), RegExpr.FieldAsString(QStringLiteral("id")));
    ProductsList.Post();
}

void TDM::StoreProjectFolder(const QString &field, const std::optional<QString> &folder)
{
    if (!folder)
        return;
    if (!ProductsList.IsEditing())
        ProductsList.Edit();
    ProductsList.SetFieldAsString(field, *folder);
    ProductsList.Post();
}

void TDM::SetSourceFolder(const std::optional<QString> &folder)
{
    StoreProjectFolder(QStringLiteral("SrcPath"), folder);
}

void TDM::SetDestinationFolder(const std::optional<QString> &folder)
{
    StoreProjectFolder(QStringLiteral("DstPath"), folder);
}

} // namespace lexifold
