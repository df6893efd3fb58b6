#include "core/windows/Entry.h"

#include "core/base/SignInState.h"
#include "core/windows/LoginWindow.h"
#include "core/windows/OrmbelForm.h"

namespace ormbel {

bool runLoginWindow(AppContext& ctx, SignInState& state) {
    state.plCanGoOn = false;
    LoginWindow window(ctx, state);
    window.exec();
    return state.plCanGoOn && !state.gcUserName.isEmpty();
}

std::unique_ptr<QWidget> createMainWindow(AppContext& ctx, SignInState& state) {
    auto form = std::make_unique<OrmbelForm>(ctx, state);
    if (!form->start())
        return nullptr;
    form->show();
    return form;
}

} // namespace ormbel
