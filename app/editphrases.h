#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lexifold {

class TDM;
class TScriptView;
class TSuggestionPanel;
class TTranslatorKeys;

/// The phrase editor "Edit phrases": the current phrase's original, translation and token,
/// bound to the phrase list. "Ok" accepts the translation as translated and posts, "Cancel"
/// cancels. Tab moves between the controls; Enter or Ctrl+Enter is "Ok" (Ctrl+Enter goes on to
/// the next unfinished phrase); Shift+Enter types a line break and Ctrl+Tab a tab, both shown.
/// A phrase whose source changed shows its source before, the changes marked.
class TfrmEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEdit(TDM &dm, QWidget *parent = nullptr);

    TScriptView *mSrcWord = nullptr;
    TScriptView *cxDBMemo1 = nullptr;
    QLineEdit *cxDBTextEdit1 = nullptr;
    QPushButton *cxButton1 = nullptr;
    QPushButton *cxButton2 = nullptr;
    /// The translation memory's suggestions; Ctrl+1..3 puts one in the translation, to review.
    TSuggestionPanel *Suggestions = nullptr;
    /// The source before it changed, with the changes marked; hidden for other phrases.
    QLabel *lbPrevSource = nullptr;

    /// The translator's keys in the editor; Ctrl+Enter is "Ok" and on to the next unfinished.
    void SetTranslatorKeys(TTranslatorKeys *keys);
    /// "Ok", then the grid moves on to the next unfinished phrase.
    void OkAndNext();
    /// "Does not fit the file" while the typed translation would not read back.
    QLabel *FitLabel = nullptr;
    /// "Escape for the file", shown where the expression's escaping rule would make it fit.
    QPushButton *EscapeButton = nullptr;

    /// Whether a translation fits where the current phrase stands, and its escaped form where
    /// escaping makes it fit; given by the window (nothing: it cannot be told).
    std::function<std::optional<bool>(const QString &translation)> FitsTyped;
    std::function<std::optional<QString>(const QString &translation)> EscapedTyped;

    void cxButton1Click();
    void cxButton2Click();
    void EscapeButtonClick();
    void reject() override;

signals:
    /// "Ok" stored a changed field of a phrase: its id and the texts before and after.
    void FieldEdited(qint64 id, const QString &field, const QString &before, const QString &after);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Accepts the translation as translated and posts it; false (the error shown) when the
    /// post failed.
    bool PostAsTranslated();
    void ShowPrevSource();
    void ShowFit();

    TDM &m_dm;
    TTranslatorKeys *m_keys = nullptr;
    QHash<QString, QString> m_before; // the phrase's fields as the editor opened
};

} // namespace lexifold
