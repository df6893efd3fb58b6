// Placeholder until the login window and the main window frame exist.
#include "core/windows/Entry.h"

#include "core/base/SignInState.h"

namespace ormbel {

bool runLoginWindow(AppContext&, SignInState&) { return false; }

std::unique_ptr<QWidget> createMainWindow(AppContext&, SignInState&) {
    auto w = std::make_unique<QWidget>();
    w->setObjectName(QStringLiteral("ormbelform"));
    return w;
}

} // namespace ormbel
