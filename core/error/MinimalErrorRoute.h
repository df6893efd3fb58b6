#pragma once
// The error program until the full one with its error report exists. In development mode it
// shows the error and lets the program go on; in the installed build it shows the error and ends
// the program.
#include "core/base/ErrorRoute.h"

#include <functional>

namespace ormbel {

class Prompter;
enum class RunMode;

class MinimalErrorRoute : public ErrorRoute {
public:
    // end is called once to end the program; by default it leaves every event loop with status 1.
    MinimalErrorRoute(Prompter& prompter, RunMode mode, std::function<void(int)> end = {});

    void raise(const ErrorInfo& error) override;

    // True once an error has ended the program; the start-up checks it before the event loop.
    bool ended() const { return mEnded; }

private:
    Prompter& mPrompter;
    RunMode mMode;
    std::function<void(int)> mEnd;
    bool mEnded = false;
};

} // namespace ormbel
