#pragma once
// Runs a routine that checks input or builds lists. A UserError (a failed input check) is shown
// in an information box titled gAttention, unless its text is empty or reads "user-defined
// error."; any other failure shows "Error Message - " and its text, or in development mode the
// five labelled paragraphs (number, line, place, message, failing statement). Returns false when
// the routine was stopped by an error.
#include <QString>
#include <functional>

namespace ormbel {

struct AppContext;

// place names the routine in the development box ("guarded block" when not given).
bool guarded(AppContext& ctx, const std::function<void()>& routine, const QString& place = {});

} // namespace ormbel
