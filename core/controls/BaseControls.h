#pragma once
// The plain controls every window is built from. Their settings are the library's defaults, so a
// window only states what differs.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace ormbel {

struct AppContext;

class baselbl : public QLabel {
    Q_OBJECT
public:
    explicit baselbl(QWidget* parent = nullptr) : QLabel(QStringLiteral("Label1"), parent) {}
};

class basetxt : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// Makes a line edit a password box that shows "*" for each character (the style's own mask
// character differs between styles).
void showAsPassword(QLineEdit* edit);

class baseedt : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
};

class basespn : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;
};

// Delete empties the value of a drop-down list that takes no typing.
class basecbo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class baselst : public QListWidget {
    Q_OBJECT
public:
    explicit baselst(QWidget* parent = nullptr) : QListWidget(parent) {
        setFocusPolicy(Qt::ClickFocus); // not a tab stop
    }
};

// The check box put into grid columns.
class chkingrid : public QCheckBox {
    Q_OBJECT
public:
    explicit chkingrid(QWidget* parent = nullptr) : QCheckBox(QString(), parent) {}
};

// The month grid's cell editor: a memo box without scroll bars.
class gridedt : public baseedt {
    Q_OBJECT
public:
    explicit gridedt(QWidget* parent = nullptr);
};

// A rounded shape that acts as a button: a border while the pointer is on it, none after a click.
class shpbutton : public QWidget {
    Q_OBJECT
public:
    explicit shpbutton(QWidget* parent = nullptr);
    // The small windows' shapes (close, snooze): a 16 × 16 picture with a language word as its
    // tip; the caller places it.
    static shpbutton* make(AppContext& ctx, QWidget* parent, const char* name, const char* tipWord,
                           const char* picture);
    bool borderShown() const { return mBorder; }
    void setPicture(const QPixmap& picture);
    static constexpr int kCurvature = 4;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool mBorder = false;
    QPixmap mPicture;
};

// Base of the picture buttons that sit in grid cells.
class cmdgridbtn : public QPushButton {
    Q_OBJECT
public:
    explicit cmdgridbtn(QWidget* parent = nullptr)
        : QPushButton(QStringLiteral("Command1"), parent) {
        setCursor(Qt::PointingHandCursor);
    }
};

// The repeat marker of the day lists: a picture, no caption, no behaviour.
class cmdrepeat : public QToolButton {
    Q_OBJECT
public:
    explicit cmdrepeat(const QIcon& picture, QWidget* parent = nullptr);
};

} // namespace ormbel

namespace ormbel {
// The finished tick of the day window (its grid column behaviour is the chkcldfinished cell
// control of basegrid).
class chkcldfinished : public chkingrid {
    Q_OBJECT
public:
    using chkingrid::chkingrid;
};
} // namespace ormbel
