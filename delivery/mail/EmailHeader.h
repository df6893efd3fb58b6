#pragma once
// One header line of a message or body part.
#include <QString>

namespace ormbel::mail {

class email_header {
public:
    email_header() = default;
    email_header(const QString& name, const QString& value);

    const QString& headername() const { return mName; }
    // Trimmed, one trailing ":" dropped, every blank replaced by "-".
    void setheadername(const QString& name);
    const QString& headervalue() const { return mValue; }
    void setheadervalue(const QString& value) { mValue = value; }

    // "name: value", folded and with non-ASCII text as encoded words.
    QString tostring() const;

    static QString normalisedname(const QString& name);

private:
    QString mName;
    QString mValue;
};

} // namespace ormbel::mail
