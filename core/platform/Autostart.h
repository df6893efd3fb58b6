#pragma once
// Whether the program starts with the user's session; stands in for the Run registry value.
#include <QString>

namespace ormbel {

class Autostart {
public:
    virtual ~Autostart() = default;
    // The registered command line; a null QString when none is registered (an entry that is
    // registered with an empty command gives empty, non-null text).
    virtual QString read() const = 0;
    virtual bool write(const QString& program) = 0;
    virtual bool remove() = 0;
};

} // namespace ormbel
