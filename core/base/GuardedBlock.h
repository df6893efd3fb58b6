#pragma once
// Runs a routine that checks input or builds lists: a UserError is shown in an information box
// titled with gAttention; any other failure shows "Error Message - " and its text (more detail in
// development mode). Returns false when the routine was stopped by an error.
#include <functional>

namespace ormbel {

struct AppContext;

bool guarded(AppContext& ctx, const std::function<void()>& routine);

} // namespace ormbel
