#pragma once
// A failed input check: its text comes from language words and is shown titled with gAttention.
#include <QString>
#include <stdexcept>
#include <utility>

namespace ormbel {

class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& text) : std::runtime_error(text.toStdString()), mText(text) {}
    const QString& text() const { return mText; }

private:
    QString mText;
};

// Any other failure of the program's own making, with a readable text and, when known, the
// statement that failed (an SQL text, say) for the development build's error box.
class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(const QString& text, QString statement = {})
        : std::runtime_error(text.toStdString()), mText(text), mStatement(std::move(statement)) {}
    const QString& text() const { return mText; }
    const QString& statement() const { return mStatement; }

private:
    QString mText;
    QString mStatement;
};

} // namespace ormbel
