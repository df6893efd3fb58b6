#pragma once
// Every message box, input box, file dialog, pop-up menu and wait message goes through here:
// Qt widgets in the program, a scripted fake in tests.
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

namespace ormbel {

enum class BoxIcon { None, Information, Warning, Stop, Question };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxAnswer { Ok, Cancel, Yes, No };

class Prompter {
public:
    virtual ~Prompter() = default;
    // preset is the button that Enter presses; Ok means the box's first button.
    virtual BoxAnswer message(const QString& title, const QString& text, BoxIcon icon,
                              BoxButtons buttons = BoxButtons::Ok,
                              BoxAnswer preset = BoxAnswer::Ok) = 0;
    // The typed text, or nothing when cancelled.
    virtual std::optional<QString> input(const QString& title, const QString& label,
                                         const QString& initial = {}) = 0;
    // A chosen file, or empty text when cancelled.
    virtual QString openFile(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& dir, const QString& filter) = 0;
    // The index of the chosen item, or -1. Empty items are separators; an item whose flag in
    // marked is set carries the check-mark picture. A null pos means at the mouse pointer.
    virtual int popupMenu(const QStringList& items, const QPoint& pos,
                          const QList<bool>& marked = {}) = 0;
    // A wait message at a text row and column of the screen, shown until hideWait().
    virtual void showWait(const QString& text, int row, int column) = 0;
    virtual void hideWait() = 0;
};

} // namespace ormbel
