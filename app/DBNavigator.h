#pragma once

#include <QWidget>

class QToolButton;

namespace lexifold {

class Dataset;

/// A record navigator: First, Prior, Next, Last, Insert, Delete, Edit, Post and Cancel as flat
/// buttons (each named after its action). Deleting asks "Delete record?" first when told to.
class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    TDBNavigator(Dataset &dataset, bool confirmDelete, QWidget *parent = nullptr);

    /// The button of an action by its name ("First" ... "Cancel").
    QToolButton *Button(const QString &name) const;

private:
    void Run(const QString &action);
    void UpdateButtons();

    Dataset &m_dataset;
    bool m_confirmDelete;
};

} // namespace lexifold
