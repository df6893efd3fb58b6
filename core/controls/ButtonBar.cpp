/*
 * Collects controls into named bars and sets each bar's members side by side. Joining files a
 * control under its position in the bar of the window it is in at that moment, creating the bar on
 * first use. Since a page may be built before it is placed in a window, lookups first move such
 * bars up to the present window and merge them. Layout then walks the surviving members in order.
 * The label and split-line controls join from their constructors, so creating one is enough to
 * register it.
 */
#include "core/controls/ButtonBar.h"

#include "core/base/AppContext.h"
#include "core/base/Prompter.h"

#include <QMouseEvent>

namespace ormbel {
namespace {
const char* const kBarList = "_cBtnCollectionList";
quint64 gJoinCount = 0; // orders joins across bars: the later member at a position wins

// An unset property reads as an empty string, so the first bar "main" gives ",main" and a second
// one "side" gives ",main,side".
void addBarName(QWidget* window, const QString& bar) {
    window->setProperty(kBarList, window->property(kBarList).toString() + QLatin1Char(',') + bar);
}

// Rebuilds the list with its leading comma: ",main,side" without "main" becomes ",side", and
// removing the last name leaves an empty string.
void dropBarName(QWidget* owner, const QString& bar) {
    QStringList names = ButtonBar::barNames(owner);
    names.removeAll(bar);
    owner->setProperty(kBarList, names.isEmpty() ? QString() : QLatin1Char(',') + names.join(','));
}
} // namespace

// An empty bar name is an accepted way to stay out of any bar and shows no message, unlike a bad
// position.
ButtonBar* ButtonBar::join(AppContext& ctx, QWidget* control, const QString& bar, int sort) {
    if (bar.isEmpty())
        return nullptr;
    if (sort <= 0) {
        ctx.prompter->message(QStringLiteral("Ormbel"),
                              control->objectName() + QStringLiteral("_nBtnSort not setup"),
                              BoxIcon::Information);
        return nullptr;
    }
    // For a control on a page not yet placed, this is the topmost widget of that page; adopt later
    // moves the bar.
    QWidget* window = control->window();
    ButtonBar* b = find(window, bar);
    if (!b)
        b = create(window, bar);
    // Assigning through the map key is what replaces an earlier member at this position. The
    // counter is raised on every join, so stamps can be compared between bars.
    b->mMembers[sort] = {control, ++gJoinCount};
    return b;
}

ButtonBar* ButtonBar::create(QWidget* window, const QString& bar) {
    if (!window->property(kBarList).isValid())
        window->setProperty(kBarList, QString());
    // The window as parent owns the bar, and the object name is the key the direct-child lookups
    // use. Both must be set for find to see it.
    auto* b = new ButtonBar(window);
    b->setObjectName(bar);
    addBarName(window, bar);
    return b;
}

// A control joins the bar of the window it is in when it is created; a page built on its own and
// put into the main window later brings its bars along. This moves such bars to the window they
// are in now, merged with the window's own bar of the same name.
void ButtonBar::adopt(QWidget* window) {
    // findChildren returns a separate list, so bars can be created and deleted inside the loop.
    for (ButtonBar* b : window->findChildren<ButtonBar*>()) {
        auto* owner = qobject_cast<QWidget*>(b->parent());
        // Skips the window's own bars and those in a separate top-level window, such as a dialog
        // that is merely a child object of this one.
        if (!owner || owner == window || owner->window() != window)
            continue;
        const QString name = b->objectName();
        ButtonBar* home = window->findChild<ButtonBar*>(name, Qt::FindDirectChildrenOnly);
        if (!home)
            home = create(window, name);
        for (const auto& [sort, member] : b->mMembers) {
            // With position 2 taken at stamp 5 here, an incoming member stamped 7 replaces it,
            // while one stamped 3 is dropped.
            auto it = home->mMembers.find(sort);
            if (it == home->mMembers.end() || it->second.joined < member.joined)
                home->mMembers[sort] = member;
        }
        // The old owner's name list has to shrink together with the bar, or barNames would still
        // report it there.
        dropBarName(owner, name);
        delete b;
    }
}

ButtonBar* ButtonBar::find(QWidget* window, const QString& bar) {
    if (!window)
        return nullptr;
    adopt(window);
    return window->findChild<ButtonBar*>(bar, Qt::FindDirectChildrenOnly);
}

QStringList ButtonBar::barNames(QWidget* window) {
    return window->property(kBarList).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void ButtonBar::releaseAll(QWidget* window) {
    adopt(window);
    // Works on a copy of the names. The bars and their controls stay alive; only the membership is
    // forgotten.
    for (const QString& name : barNames(window))
        if (ButtonBar* b = find(window, name))
            b->mMembers.clear();
}

QList<QWidget*> ButtonBar::members() const {
    QList<QWidget*> out;
    // The map iterates in ascending key order. A destroyed control turns its QPointer null and is
    // passed over, so callers get live widgets only.
    for (const auto& [sort, member] : mMembers)
        if (member.control)
            out.append(member.control);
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
    // The bar layout reads the width, so the label must be sized to its caption, after the text is
    // set.
    adjustSize();
    ButtonBar::join(ctx, this, bar, sort);
}

// Repaints at once in the resting look, so the new colour shows without waiting for the pointer to
// leave.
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
    // Takes the resting colour from the actual palette in place of the header's black default, so
    // leaving restores what was there before the hover.
    _nMLeaveColor = foreColor();
}

void lblbtnframe::setFore(const QColor& c) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

void lblbtnframe::enterEvent(QEnterEvent*) {
    setAutoFillBackground(true);
    // The background follows the pointer even on the chosen button; only the text colour is held
    // back.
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
    // Undoes the see-through look of the press, also for a release that does not count as a click.
    setAutoFillBackground(true);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace ormbel
