#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lexifold {

class TDM;
class TScriptView;

/// The phrase editor "Edit phrases": the current phrase's original, translation and token,
/// bound to the phrase list. "Ok" posts, "Cancel" cancels.
class TfrmEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEdit(TDM &dm, QWidget *parent = nullptr);

    TScriptView *mSrcWord = nullptr;
    TScriptView *cxDBMemo1 = nullptr;
    QLineEdit *cxDBTextEdit1 = nullptr;
    QPushButton *cxButton1 = nullptr;
    QPushButton *cxButton2 = nullptr;

    void cxButton1Click();
    void cxButton2Click();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDM &m_dm;
};

} // namespace lexifold
