/*
 * Tints cells and shows tooltips for phrases with problems. Both go through ProblemsAt, which
 * calls the given function for each cell painted, so that function should be quick.
 */
#include "ProblemMarker.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace lexifold {

TProblemMarker::TProblemMarker(int idColumn, std::function<QString(qint64)> problemsOf, QObject *parent)
    : QStyledItemDelegate(parent), m_idColumn(idColumn), m_problemsOf(std::move(problemsOf))
{}

QString TProblemMarker::ProblemsAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return QString();
    bool ok = false;
    const qint64 id = index.sibling(index.row(), m_idColumn).data().toLongLong(&ok);
    // An id that is not a number never reaches the function and counts as no problems.
    return ok ? m_problemsOf(id) : QString();
}

void TProblemMarker::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Set after the base call, which fills the brush from the model; the tint thus replaces the
    // model's own row colour.
    if (!ProblemsAt(index).isEmpty())
        option->backgroundBrush = QColor(255, 214, 214);
}

bool TProblemMarker::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    const QString problems = ProblemsAt(index);
    if (event->type() != QEvent::ToolTip || problems.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), problems, view);
    return true;
}

} // namespace lexifold
