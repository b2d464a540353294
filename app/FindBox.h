#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lexifold {

/// The small modeless find box of "Search for word": a find text and a find-next button.
/// The search itself belongs to the main window.
class TFindBox : public QDialog {
    Q_OBJECT
public:
    explicit TFindBox(QWidget *parent = nullptr);

    QLineEdit *FindText = nullptr;
    QPushButton *FindNext = nullptr;

signals:
    void Find(const QString &text);
};

} // namespace lexifold
