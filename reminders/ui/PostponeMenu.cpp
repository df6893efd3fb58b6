/*
 * Builds the menu in the order of kMinutes and turns the chosen text back into minutes by its
 * place in that list.
 */
#include "reminders/ui/PostponeMenu.h"

#include "core/base/AppContext.h"
#include "core/base/Names.h"
#include "core/base/Prompter.h"

namespace ormbel::reminders::PostponeMenu {

QStringList items(const AppContext& ctx) {
    QStringList out;
    for (const char* word : {"gFiveMinutes", "gTenMinutes", "gThirtyMinutes", "gOneHour",
                             "gTwoHours", "gFourHours", "gSixHours"})
        out << ctx.w(QLatin1String(word));
    return out;
}

// Compares translated texts, so if two items read alike the first one's minutes are returned.
int minutesOf(const AppContext& ctx, const QString& text) {
    const QStringList words = items(ctx);
    for (int i = 0; i < words.size(); ++i)
        if (sameName(words[i], text))
            return kMinutes[static_cast<size_t>(i)];
    return 0;
}

bool choose(AppContext& ctx, const QPoint& pos, const std::function<void(int ms)>& setInterval) {
    const QStringList menu = items(ctx);
    const int choice = ctx.prompter->popupMenu(menu, pos);
    // An index outside the list counts as no choice and leaves the interval alone.
    if (choice < 0 || choice >= menu.size())
        return false;
    const int minutes = minutesOf(ctx, menu[choice]);
    if (minutes <= 0)
        return false;
    // 30 minutes become 1,800,000 ms.
    if (setInterval)
        setInterval(minutes * 60000);
    return true;
}

} // namespace ormbel::reminders::PostponeMenu
