#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lexifold {

class TDM;
class TScriptView;
class TTranslatorKeys;

/// The phrase editor "Edit phrases": the current phrase's original, translation and token,
/// bound to the phrase list. "Ok" accepts the translation as translated and posts, "Cancel"
/// cancels. A phrase whose source changed shows its source before, the changes marked.
class TfrmEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEdit(TDM &dm, QWidget *parent = nullptr);

    TScriptView *mSrcWord = nullptr;
    TScriptView *cxDBMemo1 = nullptr;
    QLineEdit *cxDBTextEdit1 = nullptr;
    QPushButton *cxButton1 = nullptr;
    QPushButton *cxButton2 = nullptr;
    /// The source before it changed, with the changes marked; hidden for other phrases.
    QLabel *lbPrevSource = nullptr;

    /// The translator's keys in the editor; Ctrl+Enter is "Ok" and on to the next unfinished.
    void SetTranslatorKeys(TTranslatorKeys *keys);
    /// "Ok", then the grid moves on to the next unfinished phrase.
    void OkAndNext();

    void cxButton1Click();
    void cxButton2Click();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    /// Accepts the translation as translated and posts it; false (the error shown) when the
    /// post failed.
    bool PostAsTranslated();
    void ShowPrevSource();

    TDM &m_dm;
    TTranslatorKeys *m_keys = nullptr;
};

} // namespace lexifold
