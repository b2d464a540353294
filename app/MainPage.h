#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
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

/// The "Main" page: the current file's phrases over its source and translated texts.
class TMainPage : public QWidget {
    Q_OBJECT
public:
    explicit TMainPage(TDM &dm, QWidget *parent = nullptr);

    /// The grid's columns.
    enum TColumn { colId, colToken, colSrcWord, colDstWord, colState };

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

private:
    void ShowCurrentFile();

    TDM &m_dm;
};

} // namespace lexifold
