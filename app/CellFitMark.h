#pragma once

#include <QObject>
#include <QPalette>
#include <functional>
#include <optional>

class QAction;
class QLineEdit;

namespace lexifold {

/// Tells in a grid's cell editor, while a translation is typed, that it does not fit the file:
/// a warning sign at the editor's end and the text in red. Lives as long as its editor.
class TCellFitMark : public QObject {
    Q_OBJECT
public:
    /// Whether a translation fits; nothing where that cannot be told.
    using TFits = std::function<std::optional<bool>(const QString &translation)>;

    TCellFitMark(QLineEdit *editor, TFits fits);

private:
    void Show();

    QLineEdit *m_editor;
    QAction *m_sign;
    TFits m_fits;
    QPalette m_palette; // the editor's own, for a translation that fits
};

} // namespace lexifold
