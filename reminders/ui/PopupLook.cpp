/*
 * Draws the pop-ups' common look with plain Qt calls; the title label is a child of the window,
 * which therefore deletes it.
 */
#include "reminders/ui/PopupLook.h"

#include <QLabel>
#include <QPainter>

namespace ormbel::reminders {

QLabel* popupTitle(QWidget* window, const QString& text, const QRect& place) {
    auto* title = new QLabel(text, window);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setGeometry(place);
    return title;
}

void paintPopupFace(QWidget* window) {
    QPainter p(window);
    p.fillRect(window->rect(), QColor(236, 244, 247));
    p.setPen(QColor(11, 70, 89));
    // A one-pixel pen draws the right and bottom lines at x + width and y + height, outside the
    // window without this shrink.
    p.drawRect(window->rect().adjusted(0, 0, -1, -1));
}

} // namespace ormbel::reminders
