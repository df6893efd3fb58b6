#pragma once
// The prompter of the program: Qt message boxes, input boxes, file dialogs and pop-up menus, and a
// wait message placed in character cells of the screen.
#include "core/base/Prompter.h"

#include <QPointer>
#include <QSize>

class QLabel;
class QWidget;

namespace ormbel {

class QtPrompter : public Prompter {
public:
    QtPrompter();
    ~QtPrompter() override;

    BoxAnswer message(const QString& title, const QString& text, BoxIcon icon,
                      BoxButtons buttons = BoxButtons::Ok,
                      BoxAnswer preset = BoxAnswer::Ok) override;
    std::optional<QString> input(const QString& title, const QString& label,
                                 const QString& initial = {}) override;
    QString openFile(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override;
    int popupMenu(const QStringList& items, const QPoint& pos,
                  const QList<bool>& marked = {}) override;
    // Shows at once and returns; the message is painted before control comes back.
    void showWait(const QString& text, int row, int column) override;
    void hideWait() override;

    // The size of one character cell (average character width, line spacing) of the program's
    // font, and the primary screen measured in such cells (columns, rows).
    static QSize cellSize();
    static QSize screenCells();
    // Where a text row and column of the screen fall, in pixels.
    static QPoint cellPosition(int row, int column);

    QWidget* waitWindow() const;

private:
    QPointer<QLabel> mWait;
};

} // namespace ormbel
