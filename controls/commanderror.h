// The error a command raises when it cannot do what was asked (a file that cannot be read or
// written, a text that cannot be stored). The window shows its message and goes on.
#pragma once

#include <QString>
#include <exception>

class CommandError : public std::exception {
public:
    explicit CommandError(QString message) : m_message(std::move(message)) { }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return "command failed"; }

private:
    QString m_message;
};
