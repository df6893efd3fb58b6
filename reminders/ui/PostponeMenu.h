#pragma once
// The postpone menu of the pop-up windows (the shape shpSnooze, "don't bother me"): seven
// intervals; the chosen one becomes the interval of the window's main timer for one tick.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace ormbel {

struct AppContext;

namespace reminders::PostponeMenu {

// gFiveMinutes … gSixHours, in menu order.
QStringList items(const AppContext& ctx);
inline constexpr std::array<int, 7> kMinutes = {5, 10, 30, 60, 120, 240, 360};
// The minutes of an item's text (trimmed, without regard to case); 0 for none.
int minutesOf(const AppContext& ctx, const QString& text);

// Opens the menu at pos; a choice sets the interval to its minutes × 60,000 ms through
// setInterval and returns true (the window then closes). No choice changes nothing.
bool choose(AppContext& ctx, const QPoint& pos, const std::function<void(int ms)>& setInterval);

} // namespace reminders::PostponeMenu
} // namespace ormbel
