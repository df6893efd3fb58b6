/*
 * Plays the user's part without showing anything: a prompt is logged first, then answered from the
 * front of its queue or with a default. Queues are consumed in call order, so a test must fill
 * them in the order the prompts will appear. Open and save dialogs draw on the same file queue.
 */
#include "core/base/ScriptedPrompter.h"

namespace ormbel {

BoxAnswer ScriptedPrompter::message(const QString& title, const QString& text, BoxIcon icon,
                                    BoxButtons buttons, BoxAnswer preset) {
    log.append({QStringLiteral("message"), title, text, icon, buttons, preset});
    if (!answers.empty()) {
        const BoxAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    // preset is logged but doesn't steer the default: a yes/no box preset to No still answers Yes.
    return buttons == BoxButtons::YesNo || buttons == BoxButtons::YesNoCancel ? BoxAnswer::Yes
                                                                              : BoxAnswer::Ok;
}

std::optional<QString> ScriptedPrompter::input(const QString& title, const QString& label,
                                               const QString&) {
    log.append({QStringLiteral("input"), title, label});
    // Stays empty, meaning cancelled, when nothing is queued; a queued empty optional cancels just
    // one box. The initial text is never returned.
    std::optional<QString> v;
    if (!inputs.empty()) {
        v = std::move(inputs.front());
        inputs.pop_front();
    }
    return v;
}

QString ScriptedPrompter::openFile(const QString& title, const QString&, const QString& filter) {
    log.append({QStringLiteral("open"), title, filter});
    if (files.empty())
        return {};
    const QString f = files.front();
    files.pop_front();
    return f;
}

QString ScriptedPrompter::saveFile(const QString& title, const QString&, const QString& filter) {
    log.append({QStringLiteral("save"), title, filter});
    if (files.empty())
        return {};
    const QString f = files.front();
    files.pop_front();
    return f;
}

int ScriptedPrompter::popupMenu(const QStringList& items, const QPoint&,
                                const QList<bool>& marked) {
    // Separators are empty items and show up as doubled bars: "Open", "", "Quit" is logged as
    // "Open||Quit".
    Prompt p{QStringLiteral("menu"), {}, items.join(QLatin1Char('|'))};
    p.marked = marked;
    log.append(p);
    if (menuChoices.empty())
        return -1;
    const int c = menuChoices.front();
    menuChoices.pop_front();
    return c;
}

void ScriptedPrompter::showWait(const QString& text, int row, int column) {
    Prompt p{QStringLiteral("wait"), {}, text};
    p.row = row;
    p.column = column;
    log.append(p);
    waitShown = true;
}

// Returns copies in the order shown, so later prompts don't change a list already taken.
QList<Prompt> ScriptedPrompter::messages() const {
    QList<Prompt> out;
    for (const auto& p : log)
        if (p.kind == QLatin1String("message"))
            out.append(p);
    return out;
}

} // namespace ormbel
