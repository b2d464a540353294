#pragma once

#include "ScriptDocument.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QMenu;
class QSettings;
class QSplitter;
class QToolButton;

namespace lexifold {

class TDM;
class TDBGrid;
class TDBNavigator;
class TElidedLabel;
class TGridFindBox;
class TPhraseFilter;
class TScriptView;
class TSuggestionPanel;

/// The "Main" page: the current file's phrases over its source and translated texts. It keeps
/// its controls to itself: the window works with it through the operations and signals below.
class TMainPage : public QWidget {
    Q_OBJECT
public:
    explicit TMainPage(TDM &dm, QWidget *parent = nullptr);

    /// The grid's columns.
    enum TColumn { colId, colToken, colSrcWord, colDstWord, colState };

    /// The source and translated texts of the current file, as the core's view has them.
    QString SourceText() const;
    void SetSourceText(const QString &text);
    void SelectSource(int start, int length);
    QString TranslationText() const;
    void SetTranslationText(const QString &text);
    /// As SetTranslationText of the document's text, the document made with TranslationLook().
    void SetTranslationDocument(TScriptDocument document);
    TDocumentLook TranslationLook() const;
    /// While a run in the background works on the translation view, it takes no typing.
    void SetTranslationReadOnly(bool readOnly);
    void SetTranslationCaret(int position);
    /// "Use token".
    bool UseToken() const;
    /// Finds text in the source from just after its selection (from the top when nothing is
    /// selected) and selects it with the focus there; the page asks to be shown first. The
    /// place found, -1 when the text is not there.
    int FindInSource(const QString &text);

    /// The pop-up menu of the phrase grid.
    void SetGridMenu(QMenu *menu);
    /// The phrase grid and its filter, for what the window adds to them: the quality checks'
    /// markers, the translator's keys, undo of cell edits.
    TDBGrid *PhraseGrid() const { return cxGridClassMembersParams; }
    TPhraseFilter *Filter() const { return PhraseFilter; }
    /// The grid's columns and the splitters as the user left them, under the window's group.
    void SaveLayout(QSettings &settings) const;
    void RestoreLayout(const QSettings &settings);

signals:
    /// "Translate".
    void TranslateAsked();
    /// The source's selection moved (positions of the exact text).
    void SourceSelectionChanged(int start, int length);
    /// The page wants to be the one shown.
    void ShowRequested();

private:
    void ShowCurrentFile();
    void NameControls();

    TDM &m_dm;
    QCheckBox *chbUseToken = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    TDBNavigator *DBNavigator1 = nullptr;
    /// The current file's name and how many phrases it has.
    TElidedLabel *CurrentFile = nullptr;
    TGridFindBox *GridFind = nullptr;
    /// Which phrases the grid shows: all or those of one state.
    QComboBox *cbStateFilter = nullptr;
    TDBGrid *cxGridClassMembersParams = nullptr;
    TPhraseFilter *PhraseFilter = nullptr;
    QSplitter *HorizontalSplitter = nullptr;
    QSplitter *VerticalSplitter = nullptr;
    TScriptView *mSrcScript = nullptr;
    TScriptView *mDstScript = nullptr;
    /// The translation memory's suggestions for the current phrase.
    TSuggestionPanel *Suggestions = nullptr;
};

} // namespace lexifold
