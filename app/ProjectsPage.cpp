/*
 * Builds a page of four group boxes and ties their editors to the project and file datasets of the
 * data module. The constructor runs the Build methods first, because they create the controls that
 * the tab order, the object names and the signal connections then use. Project fields are bound
 * through TFieldLink objects, while the file mask goes through the data module's StoreFileMask,
 * called either from the combo box's signal or from SetMaskText. Button clicks leave as signals,
 * so choosing folders and scanning happen outside the page. The progress column gets its text from
 * a callback that the owner sets.
 */
#include "ProjectsPage.h"

#include "DBGrid.h"
#include "DBNavigator.h"
#include "Error.h"
#include "FieldLink.h"
#include "MessageBox.h"
#include "PageHelpers.h"
#include "ScriptView.h"
#include "data/datamodule.h"
#include "text/CodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace lexifold {

namespace {

// Tab moves the focus on instead of entering a tab character, so a memo does not trap the keyboard
// in the page's tab order. The explicit minimum height overrides the view's own larger hint and
// lets the layout squeeze a memo down to 32 pixels.
TScriptView *Memo(QWidget *parent)
{
    auto *memo = new TScriptView(parent);
    memo->setTabChangesFocus(true);
    memo->setMinimumHeight(32);
    return memo;
}

// SaveLayout and RestoreLayout share these keys; after a change to one, columns saved under the
// former key are no longer found.
const QString kProjectsSetting = QStringLiteral("ProjectsGrid");
const QString kFilesSetting = QStringLiteral("FilesGrid");

} // namespace

TProjectsPage::TProjectsPage(TDM &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("Projects"));
    auto *layout = new QGridLayout(this);
    Compact(layout);
    layout->addWidget(BuildProjects(dm), 0, 0, 1, 2);
    layout->addWidget(BuildFilesPath(dm), 1, 0, 1, 2);
    layout->addWidget(BuildCriteria(), 2, 0);
    layout->addWidget(BuildFilesList(dm), 2, 1);
    // Height is shared 2 to 3 between the projects and the bottom row, while the paths row between
    // them has no stretch. Spare width goes to the file list, not to the criteria beside it.
    layout->setRowStretch(0, 2);
    layout->setRowStretch(2, 3);
    layout->setColumnStretch(1, 1);

    // Top to bottom, left to right; a grid's navigator comes right after the grid, and the
    // check boxes row by row.
    QList<QWidget *> order{cxGrid2, DBNavigator2,  cxDBMemo1,     cxDBMemo3,  cxDBTextEdit1, Button1,  cxDBTextEdit2,
                           Button2, cxDBTextEdit3, cxDBTextEdit4, cbEncoding, edLanguage,    cbFileExt};
    // These are indexes into CheckBoxes in the order of the cells BuildCriteria gives them: 0 and
    // 3 share the first row, 1 and 4 the second, 2 and 5 the third, and 6 stands beside the Scan
    // button, which follows. A box moved in the row and column tables there has to move here too.
    for (const int i : {0, 3, 1, 4, 2, 5, 6})
        order << CheckBoxes[i];
    order << Button4 << cxGrid3 << DBNavigator4;
    ChainTabOrder(order);
    NameControls();

    connect(Button1, &QPushButton::clicked, this, &TProjectsPage::SourceFolderAsked);
    connect(Button2, &QPushButton::clicked, this, &TProjectsPage::DestinationFolderAsked);
    connect(Button4, &QPushButton::clicked, this, &TProjectsPage::ScanAsked);
    // Typing or choosing a mask stores it; the program's own changes go through SetMaskText.
    connect(cbFileExt, &QComboBox::editTextChanged, this, [this] {
        // Qt does not support exceptions leaving a slot, so a failed store ends in a message box
        // here. SetMaskText lets the same error go on to its caller instead.
        try {
            m_dm.StoreFileMask();
        } catch (const Error &e) {
            TMessageBox::Error(this, e.message());
        }
    });
}

// Runs after the Build methods, since the control pointers are null before them. The seven check
// boxes are not in this list because BuildCriteria names them as it creates them.
void TProjectsPage::NameControls()
{
    Named(cxGrid2, "cxGrid2");
    Named(DBNavigator2, "DBNavigator2");
    Named(cxDBMemo1, "cxDBMemo1");
    Named(cxDBMemo3, "cxDBMemo3");
    Named(cxDBTextEdit1, "cxDBTextEdit1");
    Named(Button1, "Button1");
    Named(cxDBTextEdit2, "cxDBTextEdit2");
    Named(Button2, "Button2");
    Named(cxDBTextEdit3, "cxDBTextEdit3");
    Named(cxDBTextEdit4, "cxDBTextEdit4");
    Named(cbEncoding, "cbEncoding");
    Named(edLanguage, "edLanguage");
    Named(cbFileExt, "cbFileExt");
    Named(Button4, "Button4");
    Named(cxGrid3, "cxGrid3");
    Named(DBNavigator4, "DBNavigator4");
}

QString TProjectsPage::MaskText() const
{
    return cbFileExt->currentText();
}

void TProjectsPage::SetMaskText(const QString &text)
{
    // A mask that is already shown causes no store.
    if (cbFileExt->currentText() == text)
        return;
    {
        // The store runs here, not from the signal, so its errors reach the caller.
        const QSignalBlocker blocker(cbFileExt);
        cbFileExt->setEditText(text);
    }
    m_dm.StoreFileMask();
}

// Bit i stands for CheckBoxes[i], so the array's order is part of the result's meaning. With only
// the first and third boxes checked the result is 1 + 4 = 5; with all seven, as the page starts,
// it is 127.
unsigned TProjectsPage::SearchOptions() const
{
    unsigned bits = 0;
    for (int i = 0; i < 7; ++i)
        if (CheckBoxes[i]->isChecked())
            bits |= 1u << i;
    return bits;
}

// The menu is the connection's context object, so deleting it ends the connection and the captured
// pointer is not used afterwards. The grids must have the custom context menu policy for Qt to
// send this signal. A second call adds another connection and does not replace the first.
void TProjectsPage::SetGridMenu(QMenu *menu)
{
    // A scroll area reports this position in its viewport's coordinates, so the viewport does the
    // mapping; mapping from the grid itself would be off by the header and frame.
    for (TDBGrid *grid : {cxGrid2, cxGrid3})
        connect(grid, &QWidget::customContextMenuRequested, menu,
                [grid, menu](const QPoint &pos) { menu->popup(grid->viewport()->mapToGlobal(pos)); });
}

void TProjectsPage::SaveLayout(QSettings &settings) const
{
    settings.setValue(kProjectsSetting, cxGrid2->horizontalHeader()->saveState());
    settings.setValue(kFilesSetting, cxGrid3->horizontalHeader()->saveState());
}

// A missing key leaves that grid's columns as the Build methods set them, which is what happens
// before the first save.
void TProjectsPage::RestoreLayout(const QSettings &settings)
{
    if (settings.contains(kProjectsSetting))
        cxGrid2->RestoreColumns(settings.value(kProjectsSetting).toByteArray());
    if (settings.contains(kFilesSetting))
        cxGrid3->RestoreColumns(settings.value(kFilesSetting).toByteArray());
}

// The counts come from the callback and not from the dataset, so the column has to be refreshed
// explicitly when they change.
void TProjectsPage::RefreshFileProgress()
{
    cxGrid3->DatasetModel()->RefreshColumn(ProgressColumn);
}

QWidget *TProjectsPage::BuildProjects(TDM &dm)
{
    auto *group = new QGroupBox(tr(" Projects: "), this);
    auto *layout = new QGridLayout(group);
    Compact(layout);
    cxGrid2 = new TDBGrid(dm.ProductsList, {{QStringLiteral("ProductName"), tr("Projects")}}, false, group);
    DBNavigator2 = new TDBNavigator(dm.ProductsList, true, group);
    DBNavigator2->FollowGridOrder(cxGrid2);
    cxDBMemo1 = Memo(group);
    cxDBMemo3 = Memo(group);
    new TFieldLink(dm.ProductsList, QStringLiteral("Description"), cxDBMemo1);
    new TFieldLink(dm.ProductsList, QStringLiteral("CopyRight"), cxDBMemo3);
    // The grid takes rows 0 to 3 with its navigator in row 4. The second memo spans rows 3 and 4,
    // so both columns end at the same bottom edge.
    layout->addWidget(cxGrid2, 0, 0, 4, 1);
    layout->addWidget(DBNavigator2, 4, 0);
    layout->addWidget(BuddyLabel(tr("Description:"), cxDBMemo1, group), 0, 1);
    layout->addWidget(cxDBMemo1, 1, 1);
    layout->addWidget(BuddyLabel(tr("Translation copyright:"), cxDBMemo3, group), 2, 1);
    layout->addWidget(cxDBMemo3, 3, 1, 2, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return group;
}

QWidget *TProjectsPage::BuildFilesPath(TDM &dm)
{
    auto *group = new QGroupBox(tr(" Files Path "), this);
    auto *layout = new QGridLayout(group);
    Compact(layout);
    cxDBTextEdit1 = new QLineEdit(group);
    cxDBTextEdit2 = new QLineEdit(group);
    cxDBTextEdit3 = new QLineEdit(group);
    cxDBTextEdit4 = new QLineEdit(group);
    Button1 = new QPushButton(QStringLiteral("..."), group);
    Button1->setToolTip(tr("Select source files path"));
    Button2 = new QPushButton(QStringLiteral("..."), group);
    // The width is measured from the button's font, one dot wider than the caption plus 16 pixels:
    // with dots 4 pixels wide, 16 + 16 = 32.
    for (QPushButton *button : {Button1, Button2})
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    const QString replaceHint = tr("Replace this word in source filename for when saving.");
    cxDBTextEdit3->setToolTip(replaceHint);
    cxDBTextEdit4->setToolTip(replaceHint);
    cbEncoding = new QComboBox(group);
    // An editable box also accepts a code page that is not listed, and NoInsert keeps typed text
    // from being added to the list.
    cbEncoding->setEditable(true);
    cbEncoding->setInsertPolicy(QComboBox::NoInsert);
    // The empty first entry lets the user go back to the default code page by choosing from the
    // list.
    cbEncoding->addItems(QStringList{QString()} + LegacyCodePages());
    cbEncoding->setToolTip(tr("The code page of the project's files that are not UTF-8 (empty: windows-1252)"));

    // The links are made after the combo box is filled, so the text changes that filling causes
    // cannot reach them.
    new TFieldLink(dm.ProductsList, QStringLiteral("SrcPath"), cxDBTextEdit1);
    new TFieldLink(dm.ProductsList, QStringLiteral("DstPath"), cxDBTextEdit2);
    new TFieldLink(dm.ProductsList, QStringLiteral("ReplaceWord"), cxDBTextEdit3);
    new TFieldLink(dm.ProductsList, QStringLiteral("ForWord"), cxDBTextEdit4);
    new TFieldLink(dm.ProductsList, QStringLiteral("Encoding"), cbEncoding);
    edLanguage = new QLineEdit(group);
    edLanguage->setPlaceholderText(tr("e.g. de, pt-BR"));
    edLanguage->setToolTip(
        tr("The language translated into, as a BCP 47 tag (de, pt-BR); Auto translate takes phrases of "
           "projects of the same language only. Empty: every project's."));
    // The field is capped at the width of a long tag plus 24 pixels, which leaves the spare width
    // to the stretching columns; longer input is still accepted.
    edLanguage->setMaximumWidth(edLanguage->fontMetrics().horizontalAdvance(QStringLiteral("zh-Hant-TW")) + 24);
    new TFieldLink(dm.ProductsList, QStringLiteral("Language"), edLanguage);

    layout->addWidget(BuddyLabel(tr("Src path:"), cxDBTextEdit1, group), 0, 0);
    layout->addWidget(cxDBTextEdit1, 0, 1, 1, 3);
    layout->addWidget(Button1, 0, 4);
    layout->addWidget(BuddyLabel(tr("Dst path:"), cxDBTextEdit2, group), 1, 0);
    layout->addWidget(cxDBTextEdit2, 1, 1, 1, 3);
    layout->addWidget(Button2, 1, 4);
    layout->addWidget(BuddyLabel(tr("Replace:"), cxDBTextEdit3, group), 2, 0);
    layout->addWidget(cxDBTextEdit3, 2, 1);
    layout->addWidget(BuddyLabel(tr("for"), cxDBTextEdit4, group), 2, 2);
    layout->addWidget(cxDBTextEdit4, 2, 3);
    layout->addWidget(BuddyLabel(tr("Encoding:"), cbEncoding, group), 2, 5);
    layout->addWidget(cbEncoding, 2, 6);
    layout->addWidget(BuddyLabel(tr("Language:"), edLanguage, group), 2, 7);
    layout->addWidget(edLanguage, 2, 8);
    // Columns 1 and 3 hold the two word fields, and the path fields span 1 to 3, so all four
    // editors grow with the window while encoding and language keep their width.
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    return group;
}

QWidget *TProjectsPage::BuildCriteria()
{
    auto *group = new QGroupBox(tr(" File Search Criteria "), this);
    auto *layout = new QGridLayout(group);
    Compact(layout);
    cbFileExt = new QComboBox(group);
    cbFileExt->setEditable(true);
    cbFileExt->setInsertPolicy(QComboBox::NoInsert);
    // Filling an empty combo box makes its first entry current, so the next line has to clear the
    // "*.*" that would otherwise show. Neither change is stored, because the constructor connects
    // editTextChanged only after this method has returned.
    cbFileExt->addItems({"*.*", "*.php", "*.asp", "*.inc", "*.str", "*.txt", "*.php3", "*.bas", "*.pas", "*.cpp"});
    cbFileExt->setEditText(QString()); // the project's mask arrives with the project
    layout->addWidget(BuddyLabel(tr("Filename mask:"), cbFileExt, group), 0, 0);
    layout->addWidget(cbFileExt, 0, 1);

    // QT_TR_NOOP only marks the captions for translation; the loop below translates them with tr.
    // A caption's index is also its bit in SearchOptions, so reordering the captions would change
    // what a scan is asked for.
    const char *captions[7] = {QT_TR_NOOP("Include Subfolders"),    QT_TR_NOOP("Look for ReadOnly Files"),
                               QT_TR_NOOP("Look for Hidden Files"), QT_TR_NOOP("Look For System Files"),
                               QT_TR_NOOP("Look For Directorys"),   QT_TR_NOOP("Look For Archive Files"),
                               QT_TR_NOOP("Look For Any Files")};
    // Left column: subfolders, read-only, hidden, any; right column: system, folders, archive.
    const int row[7] = {1, 2, 3, 1, 2, 3, 4};
    const int column[7] = {0, 0, 0, 1, 1, 1, 0};
    for (int i = 0; i < 7; ++i) {
        CheckBoxes[i] = new QCheckBox(tr(captions[i]), group);
        CheckBoxes[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        CheckBoxes[i]->setChecked(true);
        layout->addWidget(CheckBoxes[i], row[i], column[i]);
    }
    Button4 = new QPushButton(tr("Scan"), group);
    Button4->setToolTip(tr("Scan for specified files"));
    layout->addWidget(Button4, 4, 1);
    // The empty row 5 takes the spare height and keeps the controls together at the top.
    layout->setRowStretch(5, 1);
    return group;
}

QWidget *TProjectsPage::BuildFilesList(TDM &dm)
{
    auto *group = new QGroupBox(tr(" Files List "), this);
    auto *layout = new QVBoxLayout(group);
    Compact(layout);
    // The lambda below captures this reference, which binds it to the dataset itself and not to
    // the local name. It stays usable after this method returns, as long as the data module
    // outlives the grid.
    const Dataset &files = dm.FileName;
    // The third column names no field and computes its text. Its position must stay equal to
    // ProgressColumn, which RefreshFileProgress uses.
    cxGrid3 = new TDBGrid(dm.FileName,
                          {{QStringLiteral("FilePath"), tr("File path"), true},
                           {QStringLiteral("FileName"), tr("File name")},
                           {QString(), tr("Translated"), true,
                            [this, &files](int row) {
                                const QVariant id = files.Value(row,
                                                                int(files.FieldNames().indexOf(QStringLiteral("id"))));
                                // The callback is looked up at each call, so the owner may set it
                                // after the page is built. Until then, and for a row whose id is
                                // null, the cell is empty; calling an unset std::function would
                                // throw.
                                return FileProgressText && !id.isNull() ? QVariant(FileProgressText(id.toLongLong()))
                                                                        : QVariant(QString());
                            }}},
                          true, group);
    cxGrid3->setColumnWidth(0, 220);
    cxGrid3->ShareWidth({0, 1}); // at any width both columns show
    DBNavigator4 = new TDBNavigator(dm.FileName, true, group);
    DBNavigator4->FollowGridOrder(cxGrid3);
    layout->addWidget(cxGrid3);
    layout->addWidget(DBNavigator4);
    return group;
}

} // namespace lexifold
