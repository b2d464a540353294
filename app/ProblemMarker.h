#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace lexifold {

/// Marks the grid rows of phrases with problems: a tinted background and the problems as
/// the tooltip. The row's phrase id is read from the id column.
class TProblemMarker : public QStyledItemDelegate {
    Q_OBJECT
public:
    TProblemMarker(int idColumn, std::function<QString(qint64 id)> problemsOf, QObject *parent = nullptr);

    /// The problems of the phrase a grid cell shows, one per line; "" when it has none.
    QString ProblemsAt(const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    int m_idColumn;
    std::function<QString(qint64)> m_problemsOf;
};

} // namespace lexifold
