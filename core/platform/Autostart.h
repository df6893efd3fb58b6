#pragma once
// Whether the program starts with the user's session; stands in for the Run registry value.
#include <QString>

namespace ormbel {

class Autostart {
public:
    virtual ~Autostart() = default;
    // The registered command line, or empty text when none is registered.
    virtual QString read() const = 0;
    virtual bool write(const QString& program) = 0;
    virtual bool remove() = 0;
};

} // namespace ormbel
