/*
 * Fills a docked table with phrase problems and reports a double-clicked row by its phrase id. The
 * id is kept only as text in column 0, where the double-click reads it back, so that column must
 * stay the id.
 */
#include "ProblemList.h"

#include <QHeaderView>
#include <QTableWidget>

namespace lexifold {

TProblemList::TProblemList(QWidget *parent) : QDockWidget(tr("Problems"), parent)
{
    setObjectName(QStringLiteral("ProblemList")); // the window remembers where it was docked
    List = new QTableWidget(0, 4, this);
    List->setHorizontalHeaderLabels({tr("Id"), tr("Token"), tr("Check"), tr("Detail")});
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->verticalHeader()->hide();
    List->horizontalHeader()->setStretchLastSection(true);
    setWidget(List);
    connect(List, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { emit PhraseChosen(List->item(row, 0)->text().toLongLong()); });
}

void TProblemList::Show(const QList<TPhraseProblem> &problems)
{
    // Going through 0 rows drops the old items and their selection before the new rows are made.
    List->setRowCount(0);
    List->setRowCount(int(problems.size()));
    for (int row = 0; row < problems.size(); ++row) {
        const TPhraseProblem &p = problems[row];
        const QStringList texts{QString::number(p.Id), p.Token, p.Check, p.Detail};
        for (int column = 0; column < texts.size(); ++column)
            List->setItem(row, column, new QTableWidgetItem(texts[column]));
    }
    // Comes after the filling, because the widths are measured from the cells.
    List->resizeColumnsToContents();
}

} // namespace lexifold
