#pragma once

#include "commands/PhraseChecks.h"

#include <QDockWidget>

class QTableWidget;

namespace lexifold {

/// The dockable list of the current file's problems: one row per problem (phrase id, token,
/// check, detail). A double-click on a row asks for its phrase.
class TProblemList : public QDockWidget {
    Q_OBJECT
public:
    explicit TProblemList(QWidget *parent = nullptr);

    QTableWidget *List = nullptr;
    void Show(const QList<TPhraseProblem> &problems);

signals:
    void PhraseChosen(qint64 id);
};

} // namespace lexifold
