#pragma once
// Where errors that no guarded block catches go: the error program.
#include <QString>

namespace ormbel {

struct ErrorInfo {
    int number = 0;
    QString message;
    QString statement;
    QString routine;
    int line = 0;
};

class ErrorRoute {
public:
    virtual ~ErrorRoute() = default;
    // Reports the error; at run time this ends the program.
    virtual void raise(const ErrorInfo& error) = 0;
};

} // namespace ormbel
