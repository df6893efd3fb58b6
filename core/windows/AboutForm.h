#pragma once
// The about box AboutForm (frmAbout): product title, the version line from UpdateList, the
// maker's link and a legal line; dragged by its inner frame.
#include <QDialog>
#include <functional>

namespace ormbel {

struct AppContext;
class Database;
struct Paths;

class AboutForm : public QDialog {
    Q_OBJECT
public:
    // openLink runs a web address (the main window's _vRunFile).
    AboutForm(AppContext& ctx, std::function<void(const QString&)> openLink,
              QWidget* parent = nullptr);

    // "Merrowby Ormbel " and the highest OblVersion with two decimals (4.1 gives 4.10);
    // "Merrowby Ormbel" alone while UpdateList is empty.
    static QString versionLine(Database& db);
    // The maker's web site: about/website of ormbel.ini, by default http://www.merrowby.com/.
    static QString websiteUrl(const Paths& paths);
    QString website() const { return mWebsite; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString mWebsite;
    QPoint mPress;
};

} // namespace ormbel
