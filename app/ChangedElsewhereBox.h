#pragma once

#include "data/EChangedElsewhere.h"

#include <QDialog>
#include <QStringList>
#include <optional>

namespace lexifold {

/// Shown when a post of a phrase met a row someone else changed since it was read: their
/// translation beside yours, and the choice to keep either. Closed without a choice, the post
/// stays refused.
class TChangedElsewhereBox : public QDialog {
    Q_OBJECT
public:
    TChangedElsewhereBox(const EChangedElsewhere &change, QWidget *parent);

    /// Shows the box and waits for the choice.
    static TChangeChoice Choose(QWidget *parent, const EChangedElsewhere &change);

    /// Test mode: no box is shown; each call records "theirs|yours" and gives this answer.
    static void SetTestAnswer(std::optional<TChangeChoice> answer);
    static QStringList TakeShown();

private:
    TChangeChoice m_choice = TChangeChoice::Refuse;
};

} // namespace lexifold
