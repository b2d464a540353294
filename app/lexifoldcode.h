#pragma once

#include "commands/PhraseExchange.h"

#include "MainView.h"
#include "ScriptDocument.h"
#include "WindowState.h"

#include <QMainWindow>
#include <QString>
#include <functional>
#include <utility>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTabWidget;
class QTimer;
class QUndoStack;

namespace lexifold {

class TBackgroundTranslation;
class TElidedLabel;
class TExtractionPage;
class TFindBox;
class TMessageHistory;
class TMainPage;
class TProjectsPage;
class TFileChecks;
class TfrmEdit;
class TProgressDisplay;
class TTranslatorKeys;

/// Puts a value in place for as long as it lives, then the one that was there before: the window
/// state outlives the window, so nothing of the window's may stay behind in it.
template<typename T>
class TStandIn {
public:
    TStandIn(T &place, T value) : m_place(place), m_before(std::exchange(place, std::move(value))) {}
    ~TStandIn() { m_place = std::move(m_before); }
    TStandIn(const TStandIn &) = delete;
    TStandIn &operator=(const TStandIn &) = delete;

private:
    T &m_place;
    T m_before;
};

/// The main window: three pages over the data module's datasets, the menus, the status bar.
/// It is the core's view (TMainView) of the window state every command works on, which lives
/// outside it. Its handlers stay short: they call the core and show its errors in the error box.
class TfrmMain : public QMainWindow, public TMainView {
    Q_OBJECT
public:
    /// The window works on `state`, which must outlive it; databasePath is the store the
    /// one-shot start-up timer connects to.
    TfrmMain(TWindowState &state, QString databasePath, QWidget *parent = nullptr);

    TWindowState &State() { return FState; }

    // Start-up, Exit, About.
    void ConnectClick();
    /// File > "Connect to server...": asks for a PostgreSQL server's address and opens the
    /// store there (the one open before stays when the server cannot be reached).
    void ConnecttoServer1Click();
    void Exit1Click();
    void About2Click();
    /// The About text: version and the three maker lines.
    static QString AboutText();

    // Commands of the buttons and menus.
    void Button1Click();
    void Button2Click();
    void Button4Click();
    /// "Extract Phrases".
    void Button5Click();
    /// "Translate" and "Translation": translates the current file (and saves it with Autosave);
    /// a large file in the background, the window usable meanwhile: the translation view is
    /// empty and read-only and the progress bar shows how far the run is, until the result fills
    /// it. Another file chosen meanwhile stops the run; the other commands wait for it.
    void SpeedButton4Click();
    void Savetranslated1Click();
    /// File > "Export to PO..." / "Export to XLIFF...": the current project's phrases for
    /// another translation tool; "Import from ..." takes its translations back.
    void ExportPhrasesClick(TExchangeFormat format);
    void ImportPhrasesClick(TExchangeFormat format);
    void Autotranslate1Click();
    void Fillthegaps1Click();
    void Importfromtranslatedfile1Click();
    void AddnewphrasesfromfileClick();
    void Deleteall1Click();
    void Editphrases1Click();
    /// Actions > "Check the file": the current file's problems in the problem list.
    void CheckthefileClick();
    /// Pop-up "Escape for the file": the current phrase's translation escaped by the file's rule.
    void EscapeforthefileClick();
    /// "Purge obsolete phrases": removes the current file's phrases that are no longer in it.
    void PurgeObsoleteClick();
    /// Undo and redo of the last translation edit or "Delete all" (Ctrl+Z, Ctrl+Shift+Z).
    void UndoClick();
    void RedoClick();
    void MessagesClick();
    void Searchforword1Click();
    /// One press of the find box's find-next button.
    void FindDialogFind(const QString &findText);

    void mSrcScriptSelectionChange(int start, int length);
    /// Double-click on the message line: a bracket diagnostic shows its place in the editor.
    void MessageLineDoubleClick();

    // TMainView.
    QString SourceText() const override;
    void SetSourceText(const QString &text) override;
    void SelectSource(int start, int length) override;
    QString TranslationText() const override;
    void SetTranslationText(const QString &text) override;
    void SetTranslationCaret(int position) override;
    QString MaskText() const override;
    void SetMaskText(const QString &text) override;
    QString ExpressionText() const override;
    bool UseToken() const override;
    bool Autosave() const override;
    bool TranslateAfterLoading() const override;
    bool MainPageActive() const override;
    unsigned SearchOptions() const override;
    void SetMessage(const QString &text) override;
    void SetProgressRange(int minimum, int maximum) override;
    void SetProgress(int position) override;
    void ProcessEvents() override;

    TElidedLabel *MessageLine() const { return m_messageLine; }
    /// The third panel: the current file's progress.
    QLabel *ProgressLine() const { return m_panels[2]; }
    QTabWidget *PageControl = nullptr;
    TProjectsPage *Projects = nullptr;
    TExtractionPage *TabSheet2 = nullptr;
    TMainPage *TabSheet3 = nullptr;
    TfrmEdit *frmEdit = nullptr;
    TFindBox *FindDialog = nullptr;
    TTranslatorKeys *Keys = nullptr;
    TProgressDisplay *Progress = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Autosaveaftertranslation1 = nullptr;
    QAction *TranslateAfterLoading1 = nullptr;
    QProgressBar *PB = nullptr;
    QTimer *Timer = nullptr;
    TMessageHistory *Messages = nullptr;
    QUndoStack *UndoStack = nullptr;
    TFileChecks *Checks = nullptr;
    TBackgroundTranslation *Background = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// Posts the pending edits first; the window stays open when they cannot be stored.
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void BuildStatusBar();
    void BuildMenus();
    void ConnectControls();
    /// Runs a handler's work; an error goes to the error box and the window stays usable.
    /// False when the work failed.
    bool Guarded(const std::function<void()> &work);
    /// Runs a bulk command under the wait cursor, without taking the user's input meanwhile;
    /// the message line then tells what it did (the text work returns). An engine error the
    /// command reported in the message line goes to the error box as well. After an error the
    /// datasets are read again, so the grids show what is really stored.
    void RunBulk(const std::function<QString()> &work);
    /// "Translate after loading": as the Translate button, without its wait for the other commands.
    void TranslateLoadedFile();
    /// Begins the current file's run in the background (see SpeedButton4Click).
    void TranslateInBackground();
    /// The current file's name, for questions and messages.
    QString CurrentFileName() const;
    /// The folder the open-file dialog starts in: the project's source folder.
    QString SourceFolder() const;
    /// Makes the phrase under a position of the source view current, without marking it.
    void ChoosePhraseAt(int position);
    void PushFieldEdit(qint64 id, const QString &field, const QString &before, const QString &after);
    void RestoreLayout();
    void SaveLayout() const;

    TWindowState &FState;
    // The document of a background run's text while its Finished is being shown.
    TScriptDocument FFinishedDocument;
    TAttachedView m_attachedView;
    TStandIn<std::function<void()>> m_loadedFileTranslation; // the data module's TranslateCurrentFile
    QString m_databasePath;
    QLabel *m_panels[3] = {};
    TElidedLabel *m_messageLine = nullptr;
    bool m_inCommand = false;
    QString m_commandError; // the first engine error a running bulk command reported
};

} // namespace lexifold
