#pragma once
// What the start-up routine needs of the windows: the login window and the main window.
#include <QWidget>
#include <functional>
#include <memory>

namespace ormbel {

struct AppContext;
struct SignInState;

// Shows the login window modally; true when a user signed in (state.gcUserName is set).
// state.plCanGoOn holds the outcome too.
bool runLoginWindow(AppContext& ctx, SignInState& state);

// Builds the main window for the signed-in user. The program installs a factory that adds the
// sections of the later subsystems; without one the frame alone is built.
using MainWindowFactory =
    std::function<std::unique_ptr<QWidget>(AppContext& ctx, SignInState& state)>;
// Builds the frame (an OrmbelForm), runs its Load and Init and shows it. Returns nullptr when the
// program has to end (the user has no option row and the template is missing; the error box has
// been shown).
std::unique_ptr<QWidget> createMainWindow(AppContext& ctx, SignInState& state);

} // namespace ormbel
