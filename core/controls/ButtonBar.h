#pragma once
// Button bars: label buttons and split lines join the bar named by their _cBtnCollection when
// they are created; the window lays each bar out from left to right in _nBtnSort order. A bar is
// a child object of the window named after the bar; the window's property _cBtnCollectionList
// lists its bars, each preceded by a comma.
#include "core/controls/BaseControls.h"

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <map>

namespace ormbel {

struct AppContext;

class ButtonBar : public QObject {
    Q_OBJECT
public:
    // Adds control to its window's bar under sort; a later member with the same position
    // replaces the earlier. A position not above 0 shows "<name>_nBtnSort not setup" and joins
    // nothing. Returns the bar, or nullptr.
    static ButtonBar* join(AppContext& ctx, QWidget* control, const QString& bar, int sort);
    // The window's bar of that name, also when its members joined while their page was not yet
    // in the window.
    static ButtonBar* find(QWidget* window, const QString& bar);
    static QStringList barNames(QWidget* window);
    // Empties every bar the window holds (its close-down).
    static void releaseAll(QWidget* window);

    // Members in ascending position.
    QList<QWidget*> members() const;
    // _vAdjustBtn: from the second member on, left = previous left + previous width + 5, plus 4
    // more after a split line. Before start-up has finished every member is made visible.
    void adjust(bool enterOk);

private:
    using QObject::QObject;
    static ButtonBar* create(QWidget* window, const QString& bar);
    static void adopt(QWidget* window);

    struct Member {
        QPointer<QWidget> control;
        quint64 joined = 0;
    };
    std::map<int, Member> mMembers;
};

// A label that acts as a button in a bar: hover underlines it in _nMEnterColor.
class lblbutton : public baselbl {
    Q_OBJECT
public:
    lblbutton(AppContext& ctx, const QString& name, const QString& caption, const QString& bar,
              int sort, QWidget* parent);

    QColor _nMEnterColor{0, 0, 0};
    QColor _nMLeaveColor{0, 0, 0};
    QString _cBtnCollection;
    int _nBtnSort = 0;

    void setLeaveColor(const QColor& c);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintIn(const QColor& c, bool underline);
};

// A separator line in a bar.
class linbtnsplit : public QFrame {
    Q_OBJECT
public:
    linbtnsplit(AppContext& ctx, const QString& name, const QString& bar, int sort,
                QWidget* parent);
    QString _cBtnCollection;
    int _nBtnSort = 0;
};

// A framed label button used as a menu: hover paints it opaque in _nMEnterColor; the chosen one
// (_lFocus) keeps its colour.
class lblbtnframe : public QLabel {
    Q_OBJECT
public:
    explicit lblbtnframe(QWidget* parent = nullptr);

    QColor _nMEnterColor{11, 70, 89};
    QColor _nMLeaveColor{0, 0, 0};
    bool _lFocus = false;

    bool opaque() const { return autoFillBackground(); }
    QColor foreColor() const { return palette().color(QPalette::WindowText); }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setFore(const QColor& c);
};

} // namespace ormbel
