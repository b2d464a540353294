#pragma once

#include "commands/Suggestions.h"

#include <QWidget>

class QLabel;

namespace lexifold {

class TDM;

/// The translation memory's best three suggestions for the current phrase: score, where each
/// comes from and what differs from its source; Ctrl+1..3 (in the panel's window) takes one
/// into the current phrase's translation, to be reviewed.
class TSuggestionPanel : public QWidget {
    Q_OBJECT
public:
    /// `postTaken`: a taken suggestion is posted at once (the Main page), or left in the
    /// edit for the user to post (the phrase editor).
    TSuggestionPanel(TDM &dm, bool postTaken, QWidget *parent = nullptr);

    /// Asks the memory anew for the current phrase (nothing while a bulk command runs).
    void Refresh();
    /// Takes suggestion `index` (0-based) into the current phrase; false when there is none.
    bool Take(int index);
    const QList<TSuggestion> &Suggestions() const { return m_suggestions; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Show();

    TDM &m_dm;
    bool m_postTaken;
    QList<TSuggestion> m_suggestions;
    QList<QLabel *> m_rows;
    QLabel *m_empty = nullptr;
};

} // namespace lexifold
