#include "lexifoldcode.h"

#include "BuildInfo.h"
#include "DBGrid.h"
#include "Error.h"
#include "ExtractionPage.h"
#include "FindBox.h"
#include "MainPage.h"
#include "MessageBox.h"
#include "ProjectsPage.h"
#include "ScriptView.h"
#include "Utils.h"
#include "editphrases.h"
#include "PhraseFilter.h"
#include "ProgressDisplay.h"
#include "TranslatorKeys.h"
#include "commands/ObsoletePhrases.h"
#include "scan/ScanCommand.h"
#include "text/ScriptFile.h"
#include "translate/Dictionary.h"
#include "translate/Translation.h"
#include "workbench/Extraction.h"
#include "unit_DialogsEx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace lexifold {

TfrmMain::TfrmMain(QString databasePath, QWidget *parent)
    : QMainWindow(parent), FState(this), FBench(FState.FRegExpr), m_databasePath(std::move(databasePath))
{
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // The widgets watch the datasets; they go before the data module does.
    delete frmEdit;
    delete FindDialog;
    delete takeCentralWidget();
    FState.DM.View = &FState.DM.OwnView;
}

void TfrmMain::FormCreate()
{
    setWindowTitle(MainCaption(FileVersionString()));
    resize(770, 533);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    TDM &dm = FState.DM;
    PageControl = new QTabWidget(this);
    PageControl->setTabPosition(QTabWidget::South);
    Projects = new TProjectsPage(dm, PageControl);
    TabSheet2 = new TExtractionPage(dm, PageControl);
    TabSheet3 = new TMainPage(dm, PageControl);
    PageControl->addTab(Projects, tr("Projects"));
    PageControl->addTab(TabSheet2, tr("Phrases Exatraction"));
    PageControl->addTab(TabSheet3, tr("Main"));
    setCentralWidget(PageControl);

    frmEdit = new TfrmEdit(dm, this);
    Keys = new TTranslatorKeys(
        FState, TabSheet3->cxGridClassMembersParams, TabSheet3->PhraseFilter,
        [this](const QString &message) { TMessageBox::Error(this, message); }, this);
    Keys->AddTo(TabSheet3->cxGridClassMembersParams);
    frmEdit->SetTranslatorKeys(Keys);
    FindDialog = new TFindBox(this);

    BuildStatusBar();
    Progress = new TProgressDisplay(dm, m_panels[2], Projects->cxGrid3, TProjectsPage::ProgressColumn, this);
    Projects->FileProgressText = [this](qint64 fileId) { return Progress->FileText(fileId); };
    BuildMenus();
    ConnectControls();

    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    Timer->setInterval(10);
    connect(Timer, &QTimer::timeout, this, [this] { ConnectClick(); });
    Timer->start();
}

void TfrmMain::BuildStatusBar()
{
    // Three panels of 200, 200 and 300 pixels; the first is the message line, the progress
    // bar lies over the second.
    const int widths[3] = {200, 200, 300};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(m_panels[i]);
    }
    m_panels[0]->installEventFilter(this);
    PB = new QProgressBar(statusBar());
    PB->setRange(0, 100);
    PB->setValue(0);
    PB->setTextVisible(false);
    PB->setFixedSize(200, 17);
    PB->move(widths[0] + 1, 2);
}

void TfrmMain::BuildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("File"));
    QAction *connectAction = file->addAction(tr("Connect"), this, [this] { ConnectClick(); });
    connectAction->setVisible(false);
    file->addAction(tr("Save translated"), this, [this] { Savetranslated1Click(); });
    file->addSeparator();
    file->addAction(tr("Exit"), this, [this] { Exit1Click(); });

    QMenu *actions = menuBar()->addMenu(tr("Actions"));
    // Two actions with one key would be ambiguous and run neither: Ctrl+F finds text, F5 scans.
    actions->addAction(tr("Scan for files"), QKeySequence(Qt::Key_F5), this, [this] { Button4Click(); });
    actions->addAction(tr("Extract Phrases"), QKeySequence(Qt::CTRL | Qt::Key_E), this,
                       [this] { Button5Click(); });
    actions->addAction(tr("Translation"), QKeySequence(Qt::CTRL | Qt::Key_T), this,
                       [this] { SpeedButton4Click(); });
    actions->addAction(tr("Auto translate"), QKeySequence(Qt::CTRL | Qt::Key_A), this,
                       [this] { Autotranslate1Click(); });
    actions->addAction(tr("Search for word"), QKeySequence(Qt::CTRL | Qt::Key_F), this,
                       [this] { Searchforword1Click(); });
    actions->addSeparator();
    Autosaveaftertranslation1 = actions->addAction(tr("Autosave after translation"));
    Autosaveaftertranslation1->setCheckable(true);
    TranslateAfterLoading1 = actions->addAction(tr("Translate after loading"));
    TranslateAfterLoading1->setCheckable(true);

    QMenu *help = menuBar()->addMenu(tr("Help"));
    help->addAction(tr("About"), this, [this] { About2Click(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(tr("Delete all"), this, [this] { Deleteall1Click(); });
    PopupMenu1->addAction(tr("Import to dictionary..."), this, [this] { Importfromtranslatedfile1Click(); });
    PopupMenu1->addAction(tr("Add new phrases from file..."), this, [this] { AddnewphrasesfromfileClick(); });
    PopupMenu1->addAction(tr("Fill the gaps"), this, [this] { Fillthegaps1Click(); });
    PopupMenu1->addAction(tr("Edit phrases"), this, [this] { Editphrases1Click(); });
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({Keys->AcceptAndNext, Keys->CopySource, Keys->PreviousUnfinished, Keys->NextUnfinished,
                            Keys->NeedsReview, Keys->MarkReviewed});
    PopupMenu1->addAction(tr("Purge obsolete phrases"), this, [this] { PurgeObsoleteClick(); });
}

void TfrmMain::ConnectControls()
{
    TProjectsPage *p = Projects;
    connect(p->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(p->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(p->Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // Typing or choosing a mask stores it; the program's own changes go through SetMaskText.
    connect(p->cbFileExt, &QComboBox::editTextChanged, this,
            [this] { Guarded([this] { FState.DM.StoreFileMask(); }); });

    TExtractionPage *x = TabSheet2;
    connect(x->edRegExpr, &QPlainTextEdit::textChanged, this, [this] { UpdateSubExprs(false); });
    connect(x->cbSubExprs, &QComboBox::activated, this, [this] { SelectSubExprText(); });
    connect(x->cbSubStrs, &QComboBox::activated, this, [this] { SelectSubMatch(); });
    connect(x->SpeedButton1, &QToolButton::clicked, this, [this] { ExecInputString(false); });
    connect(x->SpeedButton2, &QToolButton::clicked, this, [this] { ExecInputString(true); });
    connect(x->SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });

    TMainPage *m = TabSheet3;
    connect(m->SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(m->mSrcScript, &QPlainTextEdit::selectionChanged, this, [this] { mSrcScriptSelectionChange(); });
    connect(m->mSrcScript, &QPlainTextEdit::cursorPositionChanged, this, [this] { mSrcScriptSelectionChange(); });

    for (TDBGrid *grid : {p->cxGrid2, p->cxGrid3, x->cxGrid1, m->cxGridClassMembersParams})
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint &pos) { PopupMenu1->popup(grid->viewport()->mapToGlobal(pos)); });

    connect(FindDialog, &TFindBox::Find, this, &TfrmMain::FindDialogFind);
}

void TfrmMain::Guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const Error &e) {
        TMessageBox::Error(this, e.message());
    } catch (const std::exception &e) {
        TMessageBox::Error(this, QString::fromLocal8Bit(e.what()));
    }
}

void TfrmMain::ConnectClick()
{
    Guarded([this] {
        FState.DM.Connect(m_databasePath);
        FState.DM.ProductsList.Open();
    });
}

void TfrmMain::Exit1Click()
{
    close();
}

QString TfrmMain::AboutText()
{
    return tr("Lexifold ver. %1\n%2\n%3\n%4")
        .arg(FileVersionString(), QString::fromUtf8(build::rights), QString::fromUtf8(build::website),
             QString::fromUtf8(build::support));
}

void TfrmMain::About2Click()
{
    TMessageBox::Information(this, tr("About"), AboutText());
}

void TfrmMain::Button1Click()
{
    Guarded([this] {
        const QString current = FState.DM.ProductsList.IsOpen()
                                    ? FState.DM.ProductsList.FieldAsString(QStringLiteral("SrcPath"))
                                    : QString();
        FState.DM.Button1Click(TOpenDialogEx::BrowseFolder(this, tr("Select source files path"), current));
    });
}

void TfrmMain::Button2Click()
{
    Guarded([this] {
        const QString current = FState.DM.ProductsList.IsOpen()
                                    ? FState.DM.ProductsList.FieldAsString(QStringLiteral("DstPath"))
                                    : QString();
        FState.DM.Button2Click(
            TOpenDialogEx::BrowseFolder(this, tr("Select destination files path"), current));
    });
}

void TfrmMain::Button4Click()
{
    Guarded([this] { lexifold::Button4Click(FState); });
}

void TfrmMain::Button5Click()
{
    Guarded([this] { lexifold::Button5Click(FState); });
}

void TfrmMain::SpeedButton4Click()
{
    Guarded([this] { TranslateCurrentFile(FState); });
}

void TfrmMain::Savetranslated1Click()
{
    // Saving changes nothing on screen, so the message line tells where the file went.
    Guarded([this] { SetMessage(tr("Saved %1").arg(SaveTranslated(FState))); });
}

void TfrmMain::Autotranslate1Click()
{
    Guarded([this] { lexifold::Autotranslate1Click(FState); });
}

void TfrmMain::Fillthegaps1Click()
{
    Guarded([this] { lexifold::Fillthegaps1Click(FState); });
}

void TfrmMain::Importfromtranslatedfile1Click()
{
    Guarded([this] { lexifold::Importfromtranslatedfile1Click(FState, TOpenDialogEx::Execute(this)); });
}

void TfrmMain::AddnewphrasesfromfileClick()
{
    Guarded([this] { lexifold::AddnewphrasesfromfileClick(FState, TOpenDialogEx::Execute(this)); });
}

void TfrmMain::Deleteall1Click()
{
    Guarded([this] { FState.DM.Deleteall1Click(); });
}

void TfrmMain::PurgeObsoleteClick()
{
    Guarded([this] {
        TDM &dm = FState.DM;
        const QString project = dm.ProductsList.IsOpen() ? dm.ProductsList.FieldAsString(QStringLiteral("id")) : QString();
        const QString file = dm.FileName.IsOpen() ? dm.FileName.FieldAsString(QStringLiteral("id")) : QString();
        if (file.isEmpty())
            throw Error(tr("There are no phrases to purge: choose a project and one of its files first."));
        SetMessage(tr("Purged %n obsolete phrase(s)", "", PurgeObsoletePhrases(dm, project, file)));
    });
}

void TfrmMain::Editphrases1Click()
{
    frmEdit->exec();
}

void TfrmMain::Searchforword1Click()
{
    FindDialog->show();
    FindDialog->raise();
    FindDialog->activateWindow();
    FindDialog->FindText->setFocus();
}

void TfrmMain::FindDialogFind(const QString &findText)
{
    TScriptView *view = TabSheet3->mSrcScript;
    // From just after the selection; from the top whatever the caret when nothing is selected.
    const int length = view->ExactSelLength();
    const int start = length > 0 ? view->ExactSelStart() + length : 0;
    const qsizetype found = findText.isEmpty() ? -1 : view->ExactText().indexOf(findText, start, Qt::CaseSensitive);
    if (found < 0)
        return;
    if (PageControl->currentWidget() != TabSheet3)
        PageControl->setCurrentWidget(TabSheet3);
    view->setFocus();
    view->SelectExact(int(found), int(findText.size()));
}

void TfrmMain::UpdateSubExprs(bool showPosition)
{
    TExtractionPage *x = TabSheet2;
    FSubExprCode = BuildSubExprMap(x->edRegExpr->ExactText(), FSubExprMap, false);
    SetMessage(SubExprDiagnostic(FSubExprCode, showPosition));
    const int position = SubExprDiagnosticPos(FSubExprCode);
    if (showPosition && position > 0) {
        PageControl->setCurrentWidget(TabSheet2);
        x->edRegExpr->setFocus();
        x->edRegExpr->SelectExact(position - 1, 1);
    }
    x->cbSubExprs->clear();
    for (int i = 0; i < FSubExprMap.size(); ++i) {
        const TSubExprEntry &entry = FSubExprMap[i];
        x->cbSubExprs->addItem(SubExprCaption(i, entry), quint32(entry.Start) + quint32(entry.Length) * 65536u);
    }
    x->cbSubExprs->setCurrentIndex(-1); // a fresh list has no chosen item until the caret picks one
    SelectSubExprAtCaret();
}

void TfrmMain::SelectSubExprAtCaret()
{
    TScriptView *editor = TabSheet2->edRegExpr;
    const int index = SubExprAtCaret(FSubExprMap, editor->ToExactPos(editor->textCursor().position()));
    if (index >= 0)
        TabSheet2->cbSubExprs->setCurrentIndex(index);
}

void TfrmMain::SelectSubExprText()
{
    const int index = TabSheet2->cbSubExprs->currentIndex();
    int start = 0;
    int length = 0;
    if (index >= 0 && index < FSubExprMap.size() && SubExprSelection(FSubExprMap[index], start, length))
        TabSheet2->edRegExpr->SelectExact(start, length);
}

void TfrmMain::ExecInputString(bool fromLastMatch)
{
    TExtractionPage *x = TabSheet2;
    const QString expression = x->edRegExpr->ExactText();
    const TTestBench::TResult result =
        fromLastMatch ? FBench.Next(expression) : FBench.First(expression, x->edInputString->ExactText());
    SetMessage(result.message);
    if (result.kind != TTestBench::TResult::Found) {
        x->cbSubStrs->hide();
        return;
    }
    x->cbSubStrs->clear();
    // Start and length ride on the item packed in 32 bits, as the bench has always kept them.
    for (const TTestBench::TSubMatch &item : result.items)
        x->cbSubStrs->addItem(item.Caption, quint32(item.Start) + quint32(item.Length) * 65536u);
    x->cbSubStrs->show();
    x->cbSubStrs->setCurrentIndex(0);
    SelectSubMatch();
}

void TfrmMain::SelectSubMatch()
{
    TExtractionPage *x = TabSheet2;
    const int index = x->cbSubStrs->currentIndex();
    if (index < 0 || index >= x->cbSubStrs->count())
        return;
    const quint32 value = x->cbSubStrs->itemData(index).toUInt();
    const int start = int(value & 0xFFFFu);
    const int length = int(value >> 16);
    x->edInputString->setFocus();
    x->edInputString->SelectExact(start - 1, length);
    SetMessage(tr("Pos: %1, Len: %2").arg(x->edInputString->ExactSelStart()).arg(x->edInputString->ExactSelLength()));
}

void TfrmMain::SpeedButton3Click()
{
    Guarded([this] {
        const std::optional<QString> path = TOpenDialogEx::Execute(this);
        if (!path)
            return;
        TabSheet2->edInputString->SetExactText(QString());
        TabSheet2->edInputString->SetExactText(ReadScriptFile(*path, FState.DM.ProjectEncoding()).FText);
    });
}

void TfrmMain::mSrcScriptSelectionChange()
{
    const TScriptView *view = TabSheet3->mSrcScript;
    SetMessage(tr("Pos: %1, Len: %2").arg(view->ExactSelStart()).arg(view->ExactSelLength()));
}

void TfrmMain::MessageLineDoubleClick()
{
    const QString text = MessageLine()->text();
    if (text.startsWith(QStringLiteral("Unexpected")) || text.startsWith(QStringLiteral("No \"]\"")))
        UpdateSubExprs(true);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panels[0] && event->type() == QEvent::MouseButtonDblClick) {
        MessageLineDoubleClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The window as the core sees it.

QString TfrmMain::SourceText() const
{
    return TabSheet3->mSrcScript->ExactText();
}

void TfrmMain::SetSourceText(const QString &text)
{
    TabSheet3->mSrcScript->SetExactText(text);
}

void TfrmMain::SelectSource(int start, int length)
{
    TabSheet3->mSrcScript->SelectExact(start, length);
}

QString TfrmMain::TranslationText() const
{
    return TabSheet3->mDstScript->ExactText();
}

void TfrmMain::SetTranslationText(const QString &text)
{
    TabSheet3->mDstScript->SetExactText(text);
}

void TfrmMain::SetTranslationCaret(int position)
{
    TabSheet3->mDstScript->SetExactCaret(position);
}

QString TfrmMain::MaskText() const
{
    return Projects->cbFileExt->currentText();
}

void TfrmMain::SetMaskText(const QString &text)
{
    QComboBox *box = Projects->cbFileExt;
    if (box->currentText() == text)
        return;
    {
        // The store runs here, not from the signal, so its errors reach the caller.
        const QSignalBlocker blocker(box);
        box->setEditText(text);
    }
    FState.DM.StoreFileMask();
}

QString TfrmMain::ExpressionText() const
{
    return TabSheet2->edRegExpr->ExactText();
}

bool TfrmMain::UseToken() const
{
    return TabSheet3->chbUseToken->isChecked();
}

bool TfrmMain::Autosave() const
{
    return Autosaveaftertranslation1->isChecked();
}

bool TfrmMain::TranslateAfterLoading() const
{
    return TranslateAfterLoading1->isChecked();
}

bool TfrmMain::MainPageActive() const
{
    return PageControl->currentWidget() == TabSheet3;
}

unsigned TfrmMain::SearchOptions() const
{
    unsigned bits = 0;
    for (int i = 0; i < 7; ++i)
        if (Projects->CheckBoxes[i]->isChecked())
            bits |= 1u << i;
    return bits;
}

void TfrmMain::SetMessage(const QString &text)
{
    MessageLine()->setText(text);
    MessageLine()->setToolTip(text); // the panel is narrow; the whole text shows on hovering
}

void TfrmMain::SetProgressRange(int minimum, int maximum)
{
    PB->setRange(minimum, maximum);
}

void TfrmMain::SetProgress(int position)
{
    PB->setValue(position);
}

void TfrmMain::ProcessEvents()
{
    QCoreApplication::processEvents();
}

} // namespace lexifold
