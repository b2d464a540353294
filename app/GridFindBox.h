#pragma once

#include <QList>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace lexifold {

class TDBGrid;

/// A find box over some columns of a grid: typing goes to the first row from the current one
/// on that shows the text, Enter (or "Next") to the next such row, Shift+Enter (or "Previous")
/// back; letter case is ignored and the search wraps around. A text no row shows turns red.
/// FindText is the box itself, for a filter that wants to read the same text.
class TGridFindBox : public QWidget {
    Q_OBJECT
public:
    TGridFindBox(TDBGrid *grid, QList<int> columns, QWidget *parent = nullptr);

    /// Goes to the next (or previous) matching row; false when no row matches.
    bool FindNext(bool forward);

    QLineEdit *FindText = nullptr;
    QToolButton *NextButton = nullptr;
    QToolButton *PriorButton = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Finds from `step` rows after the current one; 0 keeps a current row that matches.
    bool FindFrom(int step);
    void ShowFound(bool found);

    TDBGrid *m_grid;
    QList<int> m_columns;
};

} // namespace lexifold
