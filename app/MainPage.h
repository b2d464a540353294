#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSplitter;
class QToolButton;

namespace lexifold {

class TDM;
class TDBGrid;
class TDBNavigator;
class TPhraseFilter;
class TScriptView;

/// The "Main" page: the current file's phrases over its source and translated texts.
class TMainPage : public QWidget {
    Q_OBJECT
public:
    explicit TMainPage(TDM &dm, QWidget *parent = nullptr);

    QCheckBox *chbUseToken = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    TDBNavigator *DBNavigator1 = nullptr;
    /// Which phrases the grid shows: all or those of one state.
    QComboBox *cbStateFilter = nullptr;
    /// Finds the next phrase whose source or translation holds the text (case ignored, round
    /// past the end).
    QLineEdit *edPhraseSearch = nullptr;
    TDBGrid *cxGridClassMembersParams = nullptr;
    TPhraseFilter *PhraseFilter = nullptr;
    /// The grid column of each phrase's state.
    static constexpr int StateColumn = 4;

    /// Moves to the next phrase, in the grid's order after the current one, whose source or
    /// translation holds the search text; false when none does.
    bool FindPhrase();
    QSplitter *HorizontalSplitter = nullptr;
    QSplitter *VerticalSplitter = nullptr;
    TScriptView *mSrcScript = nullptr;
    TScriptView *mDstScript = nullptr;

private:
    TDM &m_dm;
};

} // namespace lexifold
