/*
 * Joins a set of preloaded pictures, a system tray icon and a menu, and turns their Qt events into
 * this object's own signals. The pictures are loaded once in the constructor and chosen later by
 * an index that starts at 1. A left click only arms a one-shot timer, which a double click stops,
 * and a chosen menu entry comes back as the id stored in its action.
 */
#include "core/ui/TrayIcon.h"

#include "core/storage/Paths.h"
#include "core/ui/Images.h"

#include <QApplication>

namespace ormbel {

QStringList TrayIcon::iconNames() {
    return {QStringLiteral("imgormbel"),       QStringLiteral("imgormbelxp"),
            QStringLiteral("imgormbelback"),   QStringLiteral("imgormbelxpback"),
            QStringLiteral("imgormbelremind"), QStringLiteral("imgormbelxpremind"),
            QStringLiteral("imgormbelerror"),  QStringLiteral("imgormbelxperror"),
            QStringLiteral("imgormbelmail"),   QStringLiteral("imgormbelxpmail")};
}

TrayIcon::TrayIcon(const Paths& paths, QObject* parent)
    : QObject(parent), mIcon(new QSystemTrayIcon(this)), mMenu(new QMenu) {
    for (const QString& name : iconNames())
        mIcons.push_back(Images::icon(paths, name));
    mClickTimer.setSingleShot(true);
    connect(&mClickTimer, &QTimer::timeout, this, &TrayIcon::clicked);
    connect(mIcon, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated);
    connect(mMenu, &QMenu::triggered, this,
            [this](QAction* a) { emit menuChosen(a->data().toInt()); });
}

TrayIcon::~TrayIcon() {
    mIcon->hide();
    // The menu was created without a parent, so it has to be deleted here; the icon is a child of
    // this object and goes with it.
    delete mMenu;
}

bool TrayIcon::hostAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::start(int iconIndex, const QString& tip) {
    setIconIndex(iconIndex);
    mIcon->setToolTip(tip);
    mIcon->show();
}

bool TrayIcon::visible() const {
    return mIcon->isVisible();
}

void TrayIcon::setIconIndex(int index) {
    // Index 1 stands for mIcons[0] and 10 for mIcons[9]; 0 or 11 changes nothing.
    if (index < 1 || index > static_cast<int>(mIcons.size()))
        return;
    mIndex = index;
    // A null picture leaves the former one showing, though mIndex already holds the new number.
    if (!mIcons[index - 1].isNull())
        mIcon->setIcon(mIcons[index - 1]);
}

QString TrayIcon::toolTip() const {
    return mIcon->toolTip();
}

void TrayIcon::setMenu(const std::vector<std::pair<int, QString>>& items) {
    mMenu->clear();
    for (const auto& [id, caption] : items) {
        if (caption.isEmpty()) {
            mMenu->addSeparator();
            continue;
        }
        QAction* a = mMenu->addAction(caption);
        a->setData(id);
    }
}

void TrayIcon::popupMenu(const QPoint& at) {
    mMenu->popup(at);
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        mClickTimer.start(QApplication::doubleClickInterval());
        break;
    case QSystemTrayIcon::DoubleClick:
        mClickTimer.stop();
        emit doubleClicked();
        break;
    case QSystemTrayIcon::Context:
        emit rightClicked();
        break;
    default:
        break;
    }
}

} // namespace ormbel
