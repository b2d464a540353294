#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace lexifold {

/// "Messages": every message the message line showed since the window opened, newest last, in
/// a read-only text that can be selected and copied. The selection status is not kept.
class TMessageHistory : public QDialog {
    Q_OBJECT
public:
    explicit TMessageHistory(QWidget *parent = nullptr);

    /// Keeps a message, unless it repeats the one before.
    void Append(const QString &text);
    QStringList Messages() const { return m_messages; }

    QPlainTextEdit *Text = nullptr;

private:
    QStringList m_messages;
};

} // namespace lexifold
