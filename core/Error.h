#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace lexifold {

/// A failure with the message text the user sees; every layer throws this or a subclass.
class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

} // namespace lexifold
