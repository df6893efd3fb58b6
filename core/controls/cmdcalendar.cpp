#include "core/controls/cmdcalendar.h"

#include "core/base/AppContext.h"
#include "core/ui/Images.h"
#include "core/windows/DatePicker.h"

#include <QKeyEvent>

namespace ormbel {

cmdcalendar::cmdcalendar(AppContext& ctx, QWidget* parent) : QToolButton(parent), mCtx(ctx) {
    setIcon(Images::icon(ctx.paths, QStringLiteral("imgselectcld")));
    setCursor(Qt::PointingHandCursor);
    setToolTip(ctx.words.has(QStringLiteral("gSelectDate")) ? ctx.w(QStringLiteral("gSelectDate"))
                                                            : QString());
    connect(this, &QToolButton::clicked, this, [this] { openPicker(); });
}

bool cmdcalendar::openPicker() {
    return DatePicker::open(mCtx, QVariant::fromValue<QObject*>(this),
                            QStringLiteral("_dDateValue"), _dCurrDate) != nullptr;
}

void cmdcalendar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void cmdcalendar::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    QToolButton::keyReleaseEvent(event);
}

} // namespace ormbel
