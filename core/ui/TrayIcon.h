#pragma once
// The tray object: the ten icons (odd index for classic Windows, even for XP style), the current
// icon index, the tip, the menu of id and caption pairs, and the click, double-click, right-click
// and menu-choice events. A single click waits out the double-click interval, so a double click
// never also runs the click action.
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <vector>

namespace ormbel {

struct Paths;

class TrayIcon : public QObject {
    Q_OBJECT
public:
    // The pictures of indexes 1 to 10, in the order the tray loads them.
    static QStringList iconNames();

    explicit TrayIcon(const Paths& paths, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Puts the icon into the notification area.
    void start(int iconIndex, const QString& tip);
    // Whether a notification area exists to hold the icon.
    static bool hostAvailable();
    bool visible() const;

    void setIconIndex(int index);
    int iconIndex() const { return mIndex; }
    QString toolTip() const;

    // Menu items as (id, caption); an empty caption is a separator.
    void setMenu(const std::vector<std::pair<int, QString>>& items);
    QMenu* menu() const { return mMenu; }
    void popupMenu(const QPoint& at);

    QSystemTrayIcon* systemIcon() const { return mIcon; }

signals:
    void clicked();
    void doubleClicked();
    void rightClicked();
    void menuChosen(int id);

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    std::vector<QIcon> mIcons;
    QSystemTrayIcon* mIcon;
    QMenu* mMenu;
    QTimer mClickTimer;
    int mIndex = 0;
};

} // namespace ormbel
