/*
 * Puts messages, text input, file choices and popup menus to the user through Qt's own dialogs,
 * each of which blocks until it is answered. Screen positions are counted in character cells:
 * cellSize() derives the cell from the application font, and screenCells() and cellPosition()
 * convert with it over screenArea(). The wait window is the state kept between calls: showWait()
 * replaces it, and hideWait() or the destructor closes it.
 */
#include "core/ui/QtPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>

namespace ormbel {
namespace {

QMessageBox::Icon boxIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Stop:
        return QMessageBox::Critical;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The fixed size keeps the cell arithmetic usable when Qt reports no primary screen.
QRect screenArea() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 800, 600);
}

} // namespace

QtPrompter::QtPrompter() = default;

QtPrompter::~QtPrompter() {
    hideWait();
}

BoxAnswer QtPrompter::message(const QString& title, const QString& text, BoxIcon icon,
                              BoxButtons buttons, BoxAnswer preset) {
    QMessageBox box(boxIcon(icon), title, text);
    // Closing the box without choosing counts as this button: No for a Yes/No box, Cancel where
    // there is one, otherwise Ok.
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (buttons) {
    case BoxButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        escape = QMessageBox::Cancel;
        break;
    case BoxButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        escape = QMessageBox::No;
        break;
    case BoxButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        escape = QMessageBox::Cancel;
        break;
    }
    box.setEscapeButton(escape);
    // A preset takes effect only if the box has that button; Cancel on a Yes/No box leaves the
    // default to Qt.
    if (preset == BoxAnswer::No && box.button(QMessageBox::No))
        box.setDefaultButton(QMessageBox::No);
    else if (preset == BoxAnswer::Cancel && box.button(QMessageBox::Cancel))
        box.setDefaultButton(QMessageBox::Cancel);
    else if (preset == BoxAnswer::Yes && box.button(QMessageBox::Yes))
        box.setDefaultButton(QMessageBox::Yes);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return BoxAnswer::Ok;
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    // Cancel has no case of its own and ends here.
    default:
        return escape == QMessageBox::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
    }
}

std::optional<QString> QtPrompter::input(const QString& title, const QString& label,
                                         const QString& initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(nullptr, title, label, QLineEdit::Normal, initial, &ok);
    // Keeps a cancelled dialog apart from an empty text that was confirmed.
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtPrompter::openFile(const QString& title, const QString& dir, const QString& filter) {
    return QFileDialog::getOpenFileName(nullptr, title, dir, filter);
}

QString QtPrompter::saveFile(const QString& title, const QString& dir, const QString& filter) {
    return QFileDialog::getSaveFileName(nullptr, title, dir, filter);
}

int QtPrompter::popupMenu(const QStringList& items, const QPoint& pos,
                          const QList<bool>& marked) {
    QMenu menu;
    QList<QAction*> actions;
    const QIcon check(QStringLiteral("images/imgcheck.svg"));
    for (int i = 0; i < items.size(); ++i) {
        // An empty string becomes a separator and still takes a place in actions, so the result is
        // an index into items: with "New", "" and "Exit", choosing Exit gives 2. Dismissing the
        // menu gives -1.
        QAction* a = items.at(i).isEmpty() ? menu.addSeparator() : menu.addAction(items.at(i));
        // The marked list may be shorter than items; entries beyond its end get no icon.
        if (i < marked.size() && marked.at(i))
            a->setIcon(check);
        actions << a;
    }
    // QPoint(0, 0) is the null point, so it means the mouse position and not the top left corner.
    const QAction* chosen = menu.exec(pos.isNull() ? QCursor::pos() : pos);
    return chosen ? static_cast<int>(actions.indexOf(const_cast<QAction*>(chosen))) : -1;
}

QSize QtPrompter::cellSize() {
    const QFontMetrics fm(QApplication::font());
    // At least 1 each way, because screenCells() divides by these values.
    return {qMax(1, fm.averageCharWidth()), qMax(1, fm.lineSpacing())};
}

QSize QtPrompter::screenCells() {
    const QSize cell = cellSize();
    const QRect area = screenArea();
    // Whole cells only: 1280 pixels at 7 per cell give 182.
    return {area.width() / cell.width(), area.height() / cell.height()};
}

QPoint QtPrompter::cellPosition(int row, int column) {
    const QSize cell = cellSize();
    const QRect area = screenArea();
    // The column moves right and the row down; negative values count as 0.
    return area.topLeft() + QPoint(qMax(0, column) * cell.width(), qMax(0, row) * cell.height());
}

void QtPrompter::showWait(const QString& text, int row, int column) {
    hideWait();
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("ormbelWait"));
    label->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus);
    label->setAttribute(Qt::WA_ShowWithoutActivating);
    // close() also deletes the label, so nothing else has to free it.
    label->setAttribute(Qt::WA_DeleteOnClose);
    label->adjustSize();
    label->move(cellPosition(row, column));
    label->show();
    mWait = label;
    // The work that follows runs without returning to the event loop: paint now.
    label->repaint();
    // Clicks and keys stay queued, so the user cannot start another action from inside this call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPrompter::hideWait() {
    if (mWait)
        mWait->close();
    // Deletion after close() may be deferred, so clearing makes waitWindow() return null at once.
    mWait.clear();
}

QWidget* QtPrompter::waitWindow() const {
    return mWait.data();
}

} // namespace ormbel
