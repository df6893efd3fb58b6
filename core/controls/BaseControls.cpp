/*
 * Gives the small shared controls their painting, keyboard and mouse behaviour on top of the Qt
 * widgets. The shape button keeps two pieces of state, a picture and a border flag; pointer events
 * change the flag and request a repaint, and painting reads both. A click is reported on release,
 * not on press.
 */
#include "core/controls/BaseControls.h"

#include "core/base/AppContext.h"
#include "core/ui/Images.h"

#include <QKeyEvent>
#include <QPainter>

namespace ormbel {

void showAsPassword(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    // Appended to the sheet the edit already has, so earlier styling survives; 42 is the character
    // code of the asterisk.
    edit->setStyleSheet(edit->styleSheet() +
                        QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

void basecbo::keyPressEvent(QKeyEvent* event) {
    // Index -1 means no selection. An editable box is left out because Delete must erase text
    // there.
    if (event->key() == Qt::Key_Delete && !isEditable()) {
        setCurrentIndex(-1);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

gridedt::gridedt(QWidget* parent) : baseedt(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

shpbutton::shpbutton(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

shpbutton* shpbutton::make(AppContext& ctx, QWidget* parent, const char* name, const char* tipWord,
                           const char* picture) {
    auto* b = new shpbutton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(ctx.w(QLatin1String(tipWord)));
    b->setPicture(Images::pixmap(ctx.paths, QLatin1String(picture), QSize(16, 16)));
    return b;
}

void shpbutton::setPicture(const QPixmap& picture) {
    mPicture = picture;
    update();
}

void shpbutton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!mPicture.isNull()) {
        // Scaled to the widget less 4 pixels, then centred: a square picture in a 20 × 20 shape
        // becomes 16 × 16 and is drawn at (2, 2).
        const QPixmap scaled =
            mPicture.scaled(size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
    }
    if (mBorder) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1));
        // The half-pixel inset puts the 1-pixel pen on pixel centres, so the line stays sharp and
        // inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCurvature, kCurvature);
    }
}

void shpbutton::enterEvent(QEnterEvent*) {
    mBorder = true;
    update();
}

void shpbutton::leaveEvent(QEvent*) {
    mBorder = false;
    update();
}

void shpbutton::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the shape before letting go cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    mBorder = false;
    update();
    // Emitted last, after the border is cleared, so a slot that opens another window leaves no
    // hover look behind.
    emit clicked();
}

cmdrepeat::cmdrepeat(const QIcon& picture, QWidget* parent) : QToolButton(parent) {
    setIcon(picture);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace ormbel
