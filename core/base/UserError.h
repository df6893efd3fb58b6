#pragma once
// A failed input check: its text comes from language words and is shown titled with gAttention.
#include <QString>
#include <stdexcept>

namespace ormbel {

class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& text) : std::runtime_error(text.toStdString()), mText(text) {}
    const QString& text() const { return mText; }

private:
    QString mText;
};

// Any other failure of the program's own making, with a readable text.
class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(const QString& text)
        : std::runtime_error(text.toStdString()), mText(text) {}
    const QString& text() const { return mText; }

private:
    QString mText;
};

} // namespace ormbel
