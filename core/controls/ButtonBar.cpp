#include "core/controls/ButtonBar.h"

#include "core/base/AppContext.h"
#include "core/base/Prompter.h"

#include <QMouseEvent>

namespace ormbel {
namespace {
const char* const kBarList = "_cBtnCollectionList";
}

ButtonBar* ButtonBar::join(AppContext& ctx, QWidget* control, const QString& bar, int sort) {
    if (bar.isEmpty())
        return nullptr;
    if (sort <= 0) {
        ctx.prompter->message(QStringLiteral("Ormbel"),
                              control->objectName() + QStringLiteral("_nBtnSort not setup"),
                              BoxIcon::Information);
        return nullptr;
    }
    QWidget* window = control->window();
    if (!window->property(kBarList).isValid())
        window->setProperty(kBarList, QString());
    ButtonBar* b = find(window, bar);
    if (!b) {
        b = new ButtonBar(window);
        b->setObjectName(bar);
        window->setProperty(kBarList,
                            window->property(kBarList).toString() + QLatin1Char(',') + bar);
    }
    b->mMembers[sort] = control;
    return b;
}

ButtonBar* ButtonBar::find(QWidget* window, const QString& bar) {
    return window ? window->findChild<ButtonBar*>(bar, Qt::FindDirectChildrenOnly) : nullptr;
}

QStringList ButtonBar::barNames(QWidget* window) {
    return window->property(kBarList).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void ButtonBar::releaseAll(QWidget* window) {
    for (const QString& name : barNames(window))
        if (ButtonBar* b = find(window, name))
            b->mMembers.clear();
}

QList<QWidget*> ButtonBar::members() const {
    QList<QWidget*> out;
    for (const auto& [sort, w] : mMembers)
        if (w)
            out.append(w);
    return out;
}

void ButtonBar::adjust(bool enterOk) {
    QWidget* prev = nullptr;
    for (QWidget* w : members()) {
        if (!enterOk)
            w->setVisible(true);
        if (prev) {
            const int gap = 5 + (qobject_cast<linbtnsplit*>(prev) ? 4 : 0);
            w->move(prev->x() + prev->width() + gap, w->y());
        }
        prev = w;
    }
}

lblbutton::lblbutton(AppContext& ctx, const QString& name, const QString& caption,
                     const QString& bar, int sort, QWidget* parent)
    : baselbl(parent), _cBtnCollection(bar), _nBtnSort(sort) {
    setObjectName(name);
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    adjustSize();
    ButtonBar::join(ctx, this, bar, sort);
}

void lblbutton::setLeaveColor(const QColor& c) {
    _nMLeaveColor = c;
    paintIn(c, false);
}

void lblbutton::paintIn(const QColor& c, bool underline) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
    QFont f = font();
    f.setUnderline(underline);
    setFont(f);
}

void lblbutton::enterEvent(QEnterEvent*) {
    paintIn(_nMEnterColor, true);
}
void lblbutton::leaveEvent(QEvent*) {
    paintIn(_nMLeaveColor, false);
}

void lblbutton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

linbtnsplit::linbtnsplit(AppContext& ctx, const QString& name, const QString& bar, int sort,
                         QWidget* parent)
    : QFrame(parent), _cBtnCollection(bar), _nBtnSort(sort) {
    setObjectName(name);
    setFrameShape(QFrame::VLine);
    setFrameShadow(QFrame::Sunken);
    resize(2, 16);
    ButtonBar::join(ctx, this, bar, sort);
}

lblbtnframe::lblbtnframe(QWidget* parent) : QLabel(QStringLiteral("Label1"), parent) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFrameShape(QFrame::Box);
    _nMLeaveColor = foreColor();
}

void lblbtnframe::setFore(const QColor& c) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

void lblbtnframe::enterEvent(QEnterEvent*) {
    setAutoFillBackground(true);
    if (!_lFocus)
        setFore(_nMEnterColor);
}

void lblbtnframe::leaveEvent(QEvent*) {
    setAutoFillBackground(false);
    if (!_lFocus)
        setFore(_nMLeaveColor);
}

void lblbtnframe::mousePressEvent(QMouseEvent*) {
    setAutoFillBackground(false);
}

void lblbtnframe::mouseReleaseEvent(QMouseEvent* event) {
    setAutoFillBackground(true);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace ormbel
