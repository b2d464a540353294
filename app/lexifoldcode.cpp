/*
 * Builds the main window of a translation tool and turns menu, button and grid actions into
 * commands on the shared state. The window also serves as the core's view: commands read the
 * source text, expression and options from it and hand back texts, messages and progress. Commands
 * that change many phrases go through RunBulk, which settles background work and open editors
 * first and reloads the grids after a failure; lighter actions use Guarded, which turns errors
 * into a box. Translating a file runs in the foreground or, for a large one, through a background
 * run whose signals bring the result back. Single field edits and the deletion of a file's phrases
 * go onto one undo stack. Closing stores pending edits before it saves the layout.
 */
#include "lexifoldcode.h"

#include "BackgroundTranslation.h"
#include "BuildInfo.h"
#include "ChangedElsewhereBox.h"
#include "DBGrid.h"
#include "ElidedLabel.h"
#include "Error.h"
#include "ExtractionPage.h"
#include "FileChecks.h"
#include "FindBox.h"
#include "MainPage.h"
#include "MessageBox.h"
#include "MessageHistory.h"
#include "PhraseFilter.h"
#include "ProblemList.h"
#include "ProgressDisplay.h"
#include "ProjectsPage.h"
#include "ServerDialogs.h"
#include "TranslatorKeys.h"
#include "UndoDeleteAll.h"
#include "UndoFieldEdit.h"
#include "Utils.h"
#include "commands/Dictionary.h"
#include "commands/Extraction.h"
#include "commands/ObsoletePhrases.h"
#include "commands/ScanCommand.h"
#include "commands/Translation.h"
#include "data/DatabaseLocation.h"
#include "editphrases.h"
#include "unit_DialogsEx.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>

namespace lexifold {

namespace {

// A file from this many characters is translated in the background: a smaller one takes a
// blink, and the progress display would only flicker.
constexpr qsizetype kBackgroundTranslationChars = 512 * 1024;

} // namespace

// FormCreate runs in the body, when the state reference, the view and the database path are
// already set, because the pages and dialogs it builds take them. The lambda given with
// DM.TranslateCurrentFile leads to TranslateLoadedFile, so a file that is translated on loading
// gets the same choice by size as one translated by command.
TfrmMain::TfrmMain(TWindowState &state, QString databasePath, QWidget *parent)
    : QMainWindow(parent), FState(state), m_attachedView(state, *this),
      m_loadedFileTranslation(state.DM.TranslateCurrentFile, [this] { TranslateLoadedFile(); }),
      m_databasePath(std::move(databasePath))
{
    FormCreate();
}

// The order of the steps matters. The pages come first, since Checks and Keys take the phrase grid
// from TabSheet3. BuildStatusBar comes before Progress, which is given the third panel. Keys and
// UndoStack must exist before BuildMenus, which adds the actions of the one and connects to the
// signals of the other. ConnectControls comes last of these, as it uses the popup menu, the
// progress bar, the background runner and the dialogs.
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
    TabSheet2 = new TExtractionPage(FState, PageControl);
    TabSheet3 = new TMainPage(dm, PageControl);
    PageControl->addTab(Projects, tr("Projects"));
    PageControl->addTab(TabSheet2, tr("Phrases Exatraction"));
    PageControl->addTab(TabSheet3, tr("Main"));
    setCentralWidget(PageControl);

    // A phrase someone else changed meanwhile: the user chooses; a command run is refused, as
    // a box in its midst would hold the store's write lock while it waits.
    dm.ChooseOnChange = [this](const EChangedElsewhere &change) {
        // RunBulk sets m_inCommand while its work runs, so the box appears only for changes posted
        // outside such a run, for example from a grid or the edit dialog.
        return m_inCommand ? TChangeChoice::Refuse : TChangedElsewhereBox::Choose(this, change);
    };
    frmEdit = new TfrmEdit(dm, this);
    TDBGrid *phrases = TabSheet3->PhraseGrid();
    Checks = new TFileChecks(FState, phrases, TMainPage::colId, this);
    frmEdit->FitsTyped = [this](const QString &typed) { return Checks->FitsCurrent(typed); };
    frmEdit->EscapedTyped = [this](const QString &typed) { return Checks->EscapedCurrent(typed); };
    Keys = new TTranslatorKeys(
        FState, phrases, TabSheet3->Filter(), [this](const QString &message) { TMessageBox::Error(this, message); },
        this);
    Keys->AddTo(phrases);
    frmEdit->SetTranslatorKeys(Keys);
    FindDialog = new TFindBox(this);
    Messages = new TMessageHistory(this);
    UndoStack = new QUndoStack(this);

    BuildStatusBar();
    Progress = new TProgressDisplay(dm, m_panels[2], this);
    // The projects page asks for the text of a file through this function, by the file's id. The
    // FilesCounted signal connected next carries no text to the page, it only has it refresh what
    // it shows.
    Projects->FileProgressText = [this](qint64 fileId) { return Progress->FileText(fileId); };
    connect(Progress, &TProgressDisplay::FilesCounted, Projects, &TProjectsPage::RefreshFileProgress);
    Background = new TBackgroundTranslation(this);
    BuildMenus();
    ConnectControls();

    // The first connection waits for the event loop: a timer fires only when events are processed,
    // so this constructor finishes first. An error while connecting then gets its box over a
    // complete window instead of in the middle of building it.
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    Timer->setInterval(10);
    connect(Timer, &QTimer::timeout, this, [this] { ConnectClick(); });
    Timer->start();
    // Needs the pages to be in PageControl, because the saved page number is checked against their
    // count. It replaces the default size and position set at the top when a saved geometry
    // exists.
    RestoreLayout();
}

void TfrmMain::BuildStatusBar()
{
    // Three panels of 200, 200 and 300 pixels; the first is the message line, the progress
    // bar lies over the second.
    // A long message shows cut in the middle, whole in its tooltip and under Help, "Messages".
    const int widths[3] = {200, 200, 300};
    // The first panel is held twice: m_messageLine gives access to the full text, while
    // m_panels[0] lets the loop below and the event filter treat it like the other panels.
    m_messageLine = new TElidedLabel(this);
    m_panels[0] = m_messageLine;
    m_panels[1] = new QLabel(this);
    m_panels[2] = new QLabel(this);
    for (int i = 0; i < 3; ++i) {
        m_panels[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(m_panels[i]);
    }
    // A label has no signal for a double click, so the window watches the panel's events itself,
    // in eventFilter.
    m_panels[0]->installEventFilter(this);
    // The bar is a child of the status bar but is not added with addWidget, so the layout leaves
    // it where it is put by hand. With a first panel of 200 pixels it starts at x = 201. If the
    // panel widths change, its fixed width of 200 has to follow that of the second panel.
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
    // Hidden, so it does not show in the menu; ConnectClick is reached through the timer in
    // FormCreate and through ConnecttoServer1Click.
    connectAction->setVisible(false);
    file->addAction(tr("Connect to server..."), this, [this] { ConnecttoServer1Click(); });
    file->addAction(tr("Save translated"), this, [this] { Savetranslated1Click(); });
    file->addSeparator();
    file->addAction(tr("Export to PO..."), this, [this] { ExportPhrasesClick(TExchangeFormat::Po); });
    file->addAction(tr("Import from PO..."), this, [this] { ImportPhrasesClick(TExchangeFormat::Po); });
    file->addAction(tr("Export to XLIFF..."), this, [this] { ExportPhrasesClick(TExchangeFormat::Xliff); });
    file->addAction(tr("Import from XLIFF..."), this, [this] { ImportPhrasesClick(TExchangeFormat::Xliff); });
    file->addSeparator();
    file->addAction(tr("Exit"), this, [this] { Exit1Click(); });

    QMenu *actions = menuBar()->addMenu(tr("Actions"));
    // Two actions with one key would be ambiguous and run neither: Ctrl+F finds text, F5 scans.
    actions->addAction(tr("Scan for files"), QKeySequence(Qt::Key_F5), this, [this] { Button4Click(); });
    actions->addAction(tr("Extract Phrases"), QKeySequence(Qt::CTRL | Qt::Key_E), this, [this] { Button5Click(); });
    actions->addAction(tr("Translation"), QKeySequence(Qt::CTRL | Qt::Key_T), this, [this] { SpeedButton4Click(); });
    actions->addAction(tr("Auto translate"), QKeySequence(Qt::CTRL | Qt::Key_A), this,
                       [this] { Autotranslate1Click(); });
    actions->addAction(tr("Search for word"), QKeySequence(Qt::CTRL | Qt::Key_F), this,
                       [this] { Searchforword1Click(); });
    // A text control's own undo takes the key while it has the focus.
    QAction *undo = actions->addAction(tr("Undo"), QKeySequence::Undo, this, [this] { UndoClick(); });
    QAction *redo = actions->addAction(tr("Redo"), QKeySequence::Redo, this, [this] { RedoClick(); });
    // The stack is empty at this point and its signals tell only of changes, so both actions have
    // to be switched off by hand. Without this they would look usable until the first edit.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(UndoStack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(UndoStack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(UndoStack, &QUndoStack::undoTextChanged, undo,
            [undo](const QString &text) { undo->setStatusTip(tr("Undo %1").arg(text)); });
    actions->addAction(tr("Check the file"), this, [this] { CheckthefileClick(); });
    actions->addSeparator();
    // The check marks themselves hold these two settings: Autosave() and TranslateAfterLoading()
    // read them at the moment of use. Both start unchecked.
    Autosaveaftertranslation1 = actions->addAction(tr("Autosave after translation"));
    Autosaveaftertranslation1->setCheckable(true);
    TranslateAfterLoading1 = actions->addAction(tr("Translate after loading"));
    TranslateAfterLoading1->setCheckable(true);

    QMenu *help = menuBar()->addMenu(tr("Help"));
    help->addAction(tr("Messages..."), this, [this] { MessagesClick(); });
    help->addAction(tr("About"), this, [this] { About2Click(); });

    // One menu serves the grids of all three pages, handed over in ConnectControls. Its commands
    // therefore act on the current file and phrase in FState.DM and not on the grid that was
    // clicked.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(tr("Delete all"), this, [this] { Deleteall1Click(); });
    PopupMenu1->addAction(tr("Import to dictionary..."), this, [this] { Importfromtranslatedfile1Click(); });
    PopupMenu1->addAction(tr("Add new phrases from file..."), this, [this] { AddnewphrasesfromfileClick(); });
    PopupMenu1->addAction(tr("Fill the gaps"), this, [this] { Fillthegaps1Click(); });
    PopupMenu1->addAction(tr("Edit phrases"), this, [this] { Editphrases1Click(); });
    QAction *escape = PopupMenu1->addAction(tr("Escape for the file"), this, [this] { EscapeforthefileClick(); });
    // Offered only where the current translation does not fit and escaping makes it fit.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this, escape] {
        // Worked out anew each time the menu opens, since the current phrase may have changed in
        // between. The list must be open and on a row before the field is read, and the flag
        // starts as false, so an error leaves the action disabled.
        const Dataset &words = FState.DM.WordsList;
        bool offered = false;
        try {
            offered = words.IsOpen() && words.CurrentRow() >= 0
                      && Checks->EscapedCurrent(words.FieldAsString(QStringLiteral("DstWord"))).has_value();
        } catch (const Error &) {
            // Nothing to offer where the file cannot be searched.
        }
        escape->setEnabled(offered);
    });
    PopupMenu1->addSeparator();
    // These are the very action objects that Keys holds, not copies, so a change to their text or
    // enabled state shows here too.
    PopupMenu1->addActions({Keys->AcceptAndNext, Keys->CopySource, Keys->PreviousUnfinished, Keys->NextUnfinished,
                            Keys->NeedsReview, Keys->MarkReviewed});
    PopupMenu1->addAction(tr("Purge obsolete phrases"), this, [this] { PurgeObsoleteClick(); });
}

void TfrmMain::ConnectControls()
{
    connect(Projects, &TProjectsPage::SourceFolderAsked, this, [this] { Button1Click(); });
    connect(Projects, &TProjectsPage::DestinationFolderAsked, this, [this] { Button2Click(); });
    connect(Projects, &TProjectsPage::ScanAsked, this, [this] { Button4Click(); });
    Projects->SetGridMenu(PopupMenu1);

    connect(TabSheet2, &TExtractionPage::ShowRequested, this, [this] { PageControl->setCurrentWidget(TabSheet2); });
    TabSheet2->SetGridMenu(PopupMenu1);

    connect(TabSheet3, &TMainPage::TranslateAsked, this, [this] { SpeedButton4Click(); });
    connect(TabSheet3, &TMainPage::SourceSelectionChanged, this, &TfrmMain::mSrcScriptSelectionChange);
    connect(TabSheet3, &TMainPage::ShowRequested, this, [this] { PageControl->setCurrentWidget(TabSheet3); });
    TabSheet3->SetGridMenu(PopupMenu1);

    connect(FindDialog, &TFindBox::Find, this, &TfrmMain::FindDialogFind);
    connect(Background, &TBackgroundTranslation::Progressed, PB, &QProgressBar::setValue);
    connect(Background, &TBackgroundTranslation::Finished, this, [this](const QString &text) {
        // The document has to be in FFinishedDocument before ShowTranslation is called, because
        // SetTranslationText looks for it there and moves it into the page when its text is the
        // one being shown. Clearing it afterwards keeps a leftover document from being matched
        // with a later text.
        FFinishedDocument = Background->TakeDocument();
        ShowTranslation(FState, Background->Run(), text);
        FFinishedDocument = {}; // not shown: the file is no longer the translated one
        // Saving can fail, and an exception must not pass from a slot into Qt's event loop, so it
        // is caught here and shown.
        if (Autosave())
            Guarded([this] { SaveTranslated(FState); });
    });
    // As a failed run in the foreground, silently: the source's copy stays.
    connect(Background, &TBackgroundTranslation::Failed, this,
            [this] { ShowTranslation(FState, Background->Run(), Background->Run().Source); });
    // Takes back what TranslateInBackground set up for the run: the filled progress bar and the
    // read-only translation.
    connect(Background, &TBackgroundTranslation::Ended, this, [this] {
        PB->setValue(0);
        TabSheet3->SetTranslationReadOnly(false);
    });
    // Edits in the grid and in the edit dialog arrive at the same slot, so they share one undo
    // history in the order they were made.
    connect(TabSheet3->PhraseGrid(), &TDBGrid::CellEdited, this, &TfrmMain::PushFieldEdit);
    connect(frmEdit, &TfrmEdit::FieldEdited, this, &TfrmMain::PushFieldEdit);
    connect(Checks->List, &TProblemList::PhraseChosen, this, [this](qint64 id) {
        Guarded([this, id] { FState.DM.WordsList.Locate(QStringLiteral("id"), QString::number(id)); });
    });
}

// Runs the work and returns true only if it came to its end. An Error or a standard exception is
// shown in a box and gives false; anything else thrown passes through. RunBulk and closeEvent
// depend on the result, the other callers only need the box. Work that stops early with a plain
// return counts as a success.
bool TfrmMain::Guarded(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const Error &e) {
        TMessageBox::Error(this, e.message());
    } catch (const std::exception &e) {
        TMessageBox::Error(this, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

namespace {

// The wait cursor for as long as a command runs, taken off also when an error ends it (before
// the error box shows).
class TWaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Copying is
    // forbidden because a copy would restore a second time and take off a cursor that someone else
    // had set.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

} // namespace

// Runs a command and shows the text it returns on the message line; an empty text shows nothing.
// The command runs on this thread and is over when RunBulk returns, so callers may capture their
// local variables by reference. Errors do not reach the caller, who gets no result either and must
// judge by what the work has filled in.
void TfrmMain::RunBulk(const std::function<QString()> &work)
{
    // A command waits for the translation under way: it may change what the run shows.
    Background->Finish();
    // The menu that ran the command closes and the window repaints before the wait begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Text still in an open cell editor is handed to its grid first, so that the command works
    // with what the user sees. This run has not set m_inCommand yet, so a question about a phrase
    // changed elsewhere can still be put to the user.
    for (TDBGrid *grid : findChildren<TDBGrid *>())
        grid->SubmitEditor();
    const bool succeeded = Guarded([&] {
        QString done;
        {
            // The inner block ends before any message or error is dealt with. By then the normal
            // cursor is back and m_inCommand has its former value, so the success text passed to
            // SetMessage below is not taken for an error of the command.
            const TWaitCursor wait;
            const QScopedValueRollback running(m_inCommand, true);
            m_commandError.clear();
            done = work();
        }
        // Some errors are not thrown but only reported through SetMessage, which keeps the first
        // one. If the work reports "Error: x" and returns normally, m_commandError holds that
        // text; it is thrown here, the returned text is dropped, and the box and the reload follow
        // as for any other error. The exchange leaves the field empty.
        if (!m_commandError.isEmpty())
            throw Error(std::exchange(m_commandError, QString()));
        if (!done.isEmpty())
            SetMessage(done);
    });
    if (succeeded)
        return;
    // The grids may show rows the failed command never stored; show what the store holds.
    try {
        FState.DM.ReloadStored();
    } catch (const Error &e) {
        SetMessage(e.message()); // the box for the command's own error is already shown
    }
}

// Empty when the list of files is closed or has no current row, so callers can put it into a
// message without checking.
QString TfrmMain::CurrentFileName() const
{
    const Dataset &files = FState.DM.FileName;
    return files.IsOpen() && files.CurrentRow() >= 0 ? files.FieldAsString(QStringLiteral("FileName")) : QString();
}

QString TfrmMain::SourceFolder() const
{
    const Dataset &projects = FState.DM.ProductsList;
    return projects.IsOpen() && projects.CurrentRow() >= 0 ? projects.FieldAsString(QStringLiteral("SrcPath"))
                                                           : QString();
}

// Opens the store at m_databasePath, then the list of projects. A failure ends in a box and not in
// an exception, so a caller who needs to know the outcome has to ask DM.Connected(), as
// ConnecttoServer1Click does.
void TfrmMain::ConnectClick()
{
    Guarded([this] {
        TServerDialogs::Connect(this, FState.DM, m_databasePath);
        FState.DM.ProductsList.Open();
    });
}

void TfrmMain::ConnecttoServer1Click()
{
    // The dialog starts with the present address only if that is a server; the path of a local
    // database is not offered as one. Cancelling gives no value and leaves the connection alone.
    const std::optional<QString> address = TServerDialogs::AskAddress(this, IsServerAddress(m_databasePath)
                                                                                ? ShownLocation(m_databasePath)
                                                                                : QString());
    if (!address)
        return;
    // ConnectClick reads the path from the field, so the new address has to be in place before the
    // call. The old one is kept for going back.
    const QString previous = std::exchange(m_databasePath, *address);
    ConnectClick();
    // A server that cannot be reached leaves the store that was open before.
    if (!FState.DM.Connected()) {
        m_databasePath = previous;
        ConnectClick();
    }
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
        FState.DM.SetSourceFolder(TOpenDialogEx::BrowseFolder(this, tr("Select source files path"), current));
    });
}

void TfrmMain::Button2Click()
{
    Guarded([this] {
        const QString current = FState.DM.ProductsList.IsOpen()
                                    ? FState.DM.ProductsList.FieldAsString(QStringLiteral("DstPath"))
                                    : QString();
        FState.DM.SetDestinationFolder(TOpenDialogEx::BrowseFolder(this, tr("Select destination files path"), current));
    });
}

void TfrmMain::Button4Click()
{
    RunBulk([this] { return ScanMessage(ScanFiles(FState)); });
}

void TfrmMain::Button5Click()
{
    RunBulk([this] { return ExtractionMessage(FState, ExtractPhrases(FState)); });
}

// Chooses by the length of the source: 524,287 characters are translated at once, 524,288 go to
// the background. The short way returns an empty text, so RunBulk adds no message of its own.
void TfrmMain::SpeedButton4Click()
{
    if (SourceText().size() < kBackgroundTranslationChars) {
        RunBulk([this] {
            TranslateFile(FState);
            return QString();
        });
        return;
    }
    // The background way does not pass through RunBulk, so open cell editors are submitted here.
    // Otherwise a translation just typed would be missing from the run.
    for (TDBGrid *grid : findChildren<TDBGrid *>())
        grid->SubmitEditor();
    TranslateInBackground();
}

// The same choice by size for a file just loaded, but without RunBulk: no wait cursor and no
// submitting of editors. An error from TranslateFile goes on to the caller.
void TfrmMain::TranslateLoadedFile()
{
    if (SourceText().size() < kBackgroundTranslationChars)
        TranslateFile(FState);
    else
        TranslateInBackground();
}

// Prepares the run on this thread and touches the window only once there is something to run. If
// the preparation fails or yields nothing, the text on screen stays as it was. The older run is
// cancelled before anything else, so its result cannot arrive over the new one, even if this call
// then stops because the state is busy.
void TfrmMain::TranslateInBackground()
{
    Background->Cancel();
    if (FState.DM.FBusy)
        return;
    std::optional<TTranslationRun> run;
    try {
        run = StartTranslation(FState);
    } catch (const Error &) {
        return; // as a failed run in the foreground, silently
    }
    if (!run)
        return;
    // Nothing half-done shows meanwhile, and what is typed there would be lost when the run ends.
    SetTranslationText(QString());
    TabSheet3->SetTranslationReadOnly(true);
    // One step for each phrase: a run of 1,200 phrases gives a range of 0 to 1200. The count has
    // to be read before the run is moved into Start. The look of the translation is also fetched
    // here, since widgets may only be used on the GUI thread.
    PB->setRange(0, int(run->Phrases.size()));
    Background->Start(std::move(*run), TabSheet3->TranslationLook());
}

void TfrmMain::Savetranslated1Click()
{
    // While a run is under way the translation shown is empty, so saving waits for the run to
    // finish.
    Background->Finish();
    // Saving changes nothing on screen, so the message line tells where the file went.
    Guarded([this] { SetMessage(tr("Saved %1").arg(SaveTranslated(FState))); });
}

void TfrmMain::Autotranslate1Click()
{
    // One key runs it over the whole file, so it asks first.
    const Dataset &words = FState.DM.WordsList;
    // Without an open list there is no count to ask about, and the command goes on to RunBulk
    // unasked.
    if (words.IsOpen()
        && !TMessageBox::Confirm(this,
                                 tr("Auto translate %1 phrases of %2?").arg(words.RecordCount()).arg(CurrentFileName())))
        return;
    RunBulk([this] {
        const int changed = AutoTranslate(FState);
        return tr("Auto translate: %1 changed").arg(changed);
    });
}

void TfrmMain::Fillthegaps1Click()
{
    RunBulk([this] {
        const int changed = FillGaps(FState);
        return tr("Fill the gaps: %1 filled").arg(changed);
    });
}

namespace {

// A free function has no tr() of its own; using that of TfrmMain keeps these texts in the window's
// translation context.
QString ExchangeFilter(TExchangeFormat format)
{
    return format == TExchangeFormat::Po ? TfrmMain::tr("PO files (*.po *.pot)")
                                         : TfrmMain::tr("XLIFF files (*.xlf *.xliff)");
}

} // namespace

void TfrmMain::ExportPhrasesClick(TExchangeFormat format)
{
    TDM &dm = FState.DM;
    if (!dm.ProductsList.IsOpen() || dm.ProductsList.RecordCount() == 0)
        return TMessageBox::Error(this, tr("There is no project to export: add one on the Projects page first."));
    const QString suffix = format == TExchangeFormat::Po ? QStringLiteral(".po") : QStringLiteral(".xlf");
    // The name proposed is that of the project in its source folder: for a project Shop in /src
    // this gives /src/Shop.po, or /src/Shop.xlf for XLIFF.
    const QString start
        = QDir(SourceFolder()).filePath(dm.ProductsList.FieldAsString(QStringLiteral("ProductName")) + suffix);
    const std::optional<QString> path = TOpenDialogEx::ExchangeFile(this, true, start, ExchangeFilter(format));
    if (!path)
        return;
    RunBulk([&] {
        const int written = ExportPhrasesToFile(dm, format, dm.ProductsList.FieldAsString(QStringLiteral("id")),
                                                QString(), *path, {QStringLiteral("en"), dm.ProjectLanguage()});
        return tr("Export: %1 phrases written to %2").arg(written).arg(*path);
    });
}

void TfrmMain::ImportPhrasesClick(TExchangeFormat format)
{
    TDM &dm = FState.DM;
    if (!dm.ProductsList.IsOpen() || dm.ProductsList.RecordCount() == 0)
        return TMessageBox::Error(this, tr("There is no project to import into: add one on the Projects page first."));
    const std::optional<QString> path = TOpenDialogEx::ExchangeFile(this, false, SourceFolder(), ExchangeFilter(format));
    if (!path)
        return;
    // Declared outside the command so that the list of what was not applied can be shown after
    // RunBulk, with the normal cursor back. If the import itself throws, the result stays empty
    // and no second box follows the error box.
    TImportResult result;
    RunBulk([&] {
        Dataset &words = dm.WordsList;
        if (words.IsEditing())
            words.Post(); // a translation typed and not posted yet goes in before the file's
        // Closing the list loses the current row, so its id is remembered for finding the phrase
        // again after the list is reopened. It stays empty when there was no row to return to.
        const QString current = words.IsOpen() && words.RecordCount() > 0 ? words.FieldAsString(QStringLiteral("id"))
                                                                          : QString();
        result = ImportPhrasesFromFile(dm, format, dm.ProductsList.FieldAsString(QStringLiteral("id")), *path);
        if (words.IsOpen()) { // the grid shows what is stored now, on the same phrase
            words.Close();
            words.Open();
            if (!current.isEmpty())
                words.Locate(QStringLiteral("id"), current);
        }
        return tr("Import: %1 translations changed, %2 unchanged, %3 not applied, from %4")
            .arg(result.changed)
            .arg(result.unchanged)
            .arg(result.notApplied.size())
            .arg(*path);
    });
    if (!result.notApplied.isEmpty())
        TMessageBox::Information(this, tr("Import"),
                                 tr("These were not applied:\n%1").arg(result.notApplied.join(u'\n')));
}

void TfrmMain::Importfromtranslatedfile1Click()
{
    const std::optional<QString> path = TOpenDialogEx::Execute(this, SourceFolder());
    if (!path)
        return;
    RunBulk([this, &path] {
        const int changed = ImportTranslations(FState, path);
        return tr("Import: %1 taken from %2").arg(changed).arg(*path);
    });
}

void TfrmMain::AddnewphrasesfromfileClick()
{
    const std::optional<QString> path = TOpenDialogEx::Execute(this, SourceFolder());
    if (!path)
        return;
    RunBulk([this, &path] {
        const int added = AddNewPhrases(FState, path);
        return tr("Added %1 phrases from %2").arg(added).arg(*path);
    });
}

void TfrmMain::Deleteall1Click()
{
    const Dataset &words = FState.DM.WordsList;
    const int count = words.IsOpen() ? words.RecordCount() : 0;
    // With no phrases there is nothing to lose, so the question is left out and the command
    // reports a count of 0.
    if (count > 0 && !TMessageBox::Confirm(this, tr("Delete all %1 phrases of %2?").arg(count).arg(CurrentFileName())))
        return;
    RunBulk([this] {
        // Created before the deletion, while the phrases are still there, and asked for its count
        // afterwards. If nothing was deleted the pointer frees it and the history gets no empty
        // step. Otherwise release() passes ownership to the stack. Note that push() calls redo()
        // at once, here after the deletion has already been done.
        auto undo = std::make_unique<TUndoDeleteAll>(FState.DM);
        const QString file = CurrentFileName();
        FState.DM.DeleteFilePhrases();
        const int deleted = undo->Count();
        if (deleted > 0)
            UndoStack->push(undo.release());
        return tr("Deleted %1 phrases of %2 (Ctrl+Z undoes)").arg(deleted).arg(file);
    });
}

void TfrmMain::PurgeObsoleteClick()
{
    Guarded([this] {
        TDM &dm = FState.DM;
        const QString project = dm.ProductsList.IsOpen() ? dm.ProductsList.FieldAsString(QStringLiteral("id"))
                                                         : QString();
        const QString file = dm.FileName.IsOpen() ? dm.FileName.FieldAsString(QStringLiteral("id")) : QString();
        // An empty id stands for a closed list of files as well. The error is thrown inside
        // Guarded, so it appears as a box and nothing is purged.
        if (file.isEmpty())
            throw Error(tr("There are no phrases to purge: choose a project and one of its files first."));
        SetMessage(tr("Purged %n obsolete phrase(s)", "", PurgeObsoletePhrases(dm, project, file)));
    });
}

void TfrmMain::Editphrases1Click()
{
    // Modal: the call returns when the dialog closes. Edits made in it reach the undo stack
    // through its FieldEdited signal.
    frmEdit->exec();
}

void TfrmMain::CheckthefileClick()
{
    RunBulk([this] {
        const int problems = Checks->CheckCurrentFile();
        return problems == 0 ? tr("No problems in %1").arg(CurrentFileName())
                             : tr("%1 problems in %2").arg(problems).arg(CurrentFileName());
    });
}

void TfrmMain::EscapeforthefileClick()
{
    Guarded([this] {
        Dataset &words = FState.DM.WordsList;
        // Read before the escaping, which overwrites the field; the new value is read from the
        // same row afterwards. The step is pushed by hand because this change is not typed into a
        // cell and so sends no CellEdited signal.
        const QString before = words.FieldAsString(QStringLiteral("DstWord"));
        if (!Checks->EscapeCurrentPhrase()) {
            SetMessage(tr("Nothing to escape: the translation fits the file, or escaping would not make it fit"));
            return;
        }
        PushFieldEdit(words.FieldAsInteger(QStringLiteral("id")), QStringLiteral("DstWord"), before,
                      words.FieldAsString(QStringLiteral("DstWord")));
    });
}

void TfrmMain::UndoClick()
{
    Guarded([this] { UndoStack->undo(); });
}

void TfrmMain::RedoClick()
{
    Guarded([this] { UndoStack->redo(); });
}

// Records a change that has already been made. Edits to fields that are not phrase fields, and
// rows whose id is 0 or negative, are left out of the history. The stack owns the new command and
// calls its redo() on push, when the field already holds the new value.
void TfrmMain::PushFieldEdit(qint64 id, const QString &field, const QString &before, const QString &after)
{
    if (id > 0 && TUndoFieldEdit::IsPhraseField(field))
        UndoStack->push(new TUndoFieldEdit(FState.DM, id, field, before, after));
}

void TfrmMain::MessagesClick()
{
    Messages->show();
    Messages->raise();
    Messages->activateWindow();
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
    // A negative result means that the text was not found, and the current phrase stays. Position
    // 0 is a valid find at the very start of the source.
    const int found = TabSheet3->FindInSource(findText);
    if (found >= 0)
        Guarded([&] { ChoosePhraseAt(found); });
}

// Makes the phrase at a position of the source the current one. The file's expression is run over
// the whole source again until a match covers the position; its first group is the token and its
// second the phrase, and the pair is then looked up in the list. If no match or no row fits, the
// current row does not change.
void TfrmMain::ChoosePhraseAt(int position)
{
    TDM &dm = FState.DM;
    Dataset &words = dm.WordsList;
    if (!words.IsOpen() || words.RecordCount() == 0)
        return;
    // The match of the file's expression that holds the position names the phrase.
    TRegExpr &engine = FState.FRegExpr;
    // The engine is shared through FState and may hold another expression, so the present one is
    // assigned before each search.
    FState.AssignExpression(ExpressionText());
    const QString text = SourceText();
    QString token;
    QString phrase;
    for (bool found = engine.Exec(text); found; found = engine.ExecNext()) {
        // MatchPos counts from 1, positions in the text from 0. A match with MatchPos 11 and
        // length 5 covers 10 to 14: position 12 is inside it, while 15 goes on to the next match.
        // Matches come in rising order, so the first that starts after the position ends the
        // search.
        const int start = engine.MatchPos(0) - 1;
        if (start > position)
            break;
        if (position < start + engine.MatchLen(0)) {
            token = engine.Match(1);
            phrase = engine.Match(2);
            break;
        }
    }
    // Both strings are still null when no match covers the position, for example between two
    // phrases. A missing token alone does not stop the lookup.
    if (token.isNull() && phrase.isNull())
        return;
    // The columns are looked up once by name, so the loop does not search the names again for each
    // row.
    const int tokenColumn = int(words.FieldNames().indexOf(QStringLiteral("Token")));
    const int phraseColumn = int(words.FieldNames().indexOf(QStringLiteral("SrcWord")));
    for (int row = 0; row < words.RecordCount(); ++row) {
        // Both parts must be equal, as the same phrase may occur under different tokens. Where
        // several rows hold the same pair, the first is taken.
        if (words.Value(row, tokenColumn).toString() == token && words.Value(row, phraseColumn).toString() == phrase) {
            // The found text stays selected: the phrase is not marked over it.
            const QScopedValueRollback busy(dm.FBusy, true);
            words.MoveTo(row);
            return;
        }
    }
}

void TfrmMain::mSrcScriptSelectionChange(int start, int length)
{
    // The selection status changes with every caret move: it is shown, not kept.
    m_messageLine->SetFullText(tr("Pos: %1, Len: %2").arg(start).arg(length));
}

void TfrmMain::MessageLineDoubleClick()
{
    // Takes the full text, since the label may show it cut. The beginnings compared are fixed
    // English texts that do not pass through tr(), so they must stay in step with the wording of
    // the messages they are meant to catch.
    const QString text = MessageLine()->FullText();
    if (text.startsWith(QStringLiteral("Unexpected")) || text.startsWith(QStringLiteral("No \"]\"")))
        TabSheet2->UpdateSubExprs(true);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panels[0] && event->type() == QEvent::MouseButtonDblClick) {
        MessageLineDoubleClick();
        // The double click counts as handled and does not reach the label. Every other event goes
        // on to the base class.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The window as the core sees it.

QString TfrmMain::SourceText() const
{
    return TabSheet3->SourceText();
}

void TfrmMain::SetSourceText(const QString &text)
{
    // Another file (or the same read again): the run of the one shown ends unseen.
    Background->Cancel();
    TabSheet3->SetSourceText(text);
}

void TfrmMain::SelectSource(int start, int length)
{
    TabSheet3->SelectSource(start, length);
}

QString TfrmMain::TranslationText() const
{
    return TabSheet3->TranslationText();
}

// The two texts are compared because other callers come here as well, such as
// TranslateInBackground with an empty text; only the exact text of the finished run may use the
// prepared document. The document is moved out, so it serves for one call.
void TfrmMain::SetTranslationText(const QString &text)
{
    // A background run's text comes with its document built off this thread.
    if (!FFinishedDocument.IsEmpty() && FFinishedDocument.Text() == text)
        TabSheet3->SetTranslationDocument(std::move(FFinishedDocument));
    else
        TabSheet3->SetTranslationText(text);
}

void TfrmMain::SetTranslationCaret(int position)
{
    TabSheet3->SetTranslationCaret(position);
}

QString TfrmMain::MaskText() const
{
    return Projects->MaskText();
}

void TfrmMain::SetMaskText(const QString &text)
{
    Projects->SetMaskText(text);
}

QString TfrmMain::ExpressionText() const
{
    return TabSheet2->ExpressionText();
}

bool TfrmMain::UseToken() const
{
    return TabSheet3->UseToken();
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
    return Projects->SearchOptions();
}

// Shows the text and adds it to the history. During a command the first text that begins with
// "Error: " is also kept for RunBulk, which turns it into a failure; later ones do not replace it,
// so the box names the first cause. The prefix is a fixed text and must not be translated in the
// messages that rely on it.
void TfrmMain::SetMessage(const QString &text)
{
    m_messageLine->SetFullText(text);
    Messages->Append(text);
    if (m_inCommand && m_commandError.isEmpty() && text.startsWith(QStringLiteral("Error: ")))
        m_commandError = text;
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
    // Repaints, but a click meanwhile must not start another command inside this one.
    QCoreApplication::processEvents(m_inCommand ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // An open cell editor hands its text to its grid first.
    for (TDBGrid *grid : findChildren<TDBGrid *>())
        grid->SubmitEditor();
    // What was typed and not posted yet is stored first; if it cannot be, the window stays
    // open with the error shown, so the edit can be mended or cancelled.
    if (FState.DM.Connected() && !Guarded([this] { FState.DM.PostPendingEdits(); })) {
        // The return comes before the steps below, so a refused close neither cancels a background
        // run nor writes the layout.
        event->ignore();
        return;
    }
    Background->Cancel(); // the text it would give has no window left to show in
    SaveLayout();
    QMainWindow::closeEvent(event);
}

// The window's size and page, the splitters and the columns of the grids, as the user left them.

void TfrmMain::RestoreLayout()
{
    QSettings settings;
    // The group stays open while the pages restore their own parts, so their keys lie under
    // "Window" too. SaveLayout has to open the same group, or nothing would be found again.
    settings.beginGroup(QStringLiteral("Window"));
    if (settings.contains(QStringLiteral("Geometry")))
        restoreGeometry(settings.value(QStringLiteral("Geometry")).toByteArray());
    const int page = settings.value(QStringLiteral("Page"), 0).toInt();
    // The stored number may not fit the pages there are now: with three pages only 0 to 2 are
    // accepted, and any other value leaves the current page as it is.
    if (page >= 0 && page < PageControl->count())
        PageControl->setCurrentIndex(page);
    TabSheet3->RestoreLayout(settings);
    Projects->RestoreLayout(settings);
    TabSheet2->RestoreLayout(settings);
}

// Called once a close has been accepted, while the pages and grids still exist and can be asked
// for their sizes.
void TfrmMain::SaveLayout() const
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Window"));
    settings.setValue(QStringLiteral("Geometry"), saveGeometry());
    settings.setValue(QStringLiteral("Page"), PageControl->currentIndex());
    TabSheet3->SaveLayout(settings);
    Projects->SaveLayout(settings);
    TabSheet2->SaveLayout(settings);
}

} // namespace lexifold
