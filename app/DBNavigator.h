#pragma once

#include <QWidget>

class QToolButton;

namespace lexifold {

class Dataset;
class TDBGrid;

/// A record navigator: First, Prior, Next, Last, Insert, Delete, Edit, Post and Cancel as flat
/// buttons (each named after its action). Deleting asks "Delete record?" first when told to.
class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    TDBNavigator(Dataset &dataset, bool confirmDelete, QWidget *parent = nullptr);

    /// The button of an action by its name ("First" ... "Cancel").
    QToolButton *Button(const QString &name) const;
    /// First, Prior, Next and Last then follow the order the grid shows instead of the dataset's.
    void FollowGridOrder(TDBGrid *grid) { m_grid = grid; }

private:
    void Run(const QString &action);
    void UpdateButtons();

    Dataset &m_dataset;
    bool m_confirmDelete;
    TDBGrid *m_grid = nullptr;
};

} // namespace lexifold
