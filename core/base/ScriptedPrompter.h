#pragma once
// A prompter for tests: records every prompt and answers from queues (defaults when empty).
#include "core/base/Prompter.h"

#include <QList>
#include <deque>

namespace ormbel {

struct Prompt {
    QString kind; // "message", "input", "open", "save", "menu", "wait"
    QString title;
    QString text;
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    BoxAnswer preset = BoxAnswer::Ok;
    QList<bool> marked{}; // menus: the items that carry a check mark
    int row = 0;
    int column = 0;
};

class ScriptedPrompter : public Prompter {
public:
    std::deque<BoxAnswer> answers;             // default: Ok, or Yes for yes/no boxes
    std::deque<std::optional<QString>> inputs; // default: cancelled
    std::deque<QString> files;                 // default: cancelled
    std::deque<int> menuChoices;               // default: -1
    QList<Prompt> log;
    bool waitShown = false;

    BoxAnswer message(const QString& title, const QString& text, BoxIcon icon, BoxButtons buttons,
                      BoxAnswer preset) override;
    std::optional<QString> input(const QString& title, const QString& label,
                                 const QString& initial) override;
    QString openFile(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override;
    int popupMenu(const QStringList& items, const QPoint& pos,
                  const QList<bool>& marked = {}) override;
    void showWait(const QString& text, int row, int column) override;
    void hideWait() override { waitShown = false; }

    QList<Prompt> messages() const;
    QString lastText() const { return log.isEmpty() ? QString() : log.last().text; }
};

} // namespace ormbel
