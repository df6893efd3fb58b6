/*
 * Builds a frameless modal box in code and centres it on the screen rectangle held by the context.
 * The version text is queried from the database, while the link address is read from the settings
 * file into mWebsite, which the link label shows and hands to the openLink callback. The close
 * button and the OK label both end in accept. With no title bar to grab, the window is moved by
 * its own mouse handlers.
 */
#include "core/windows/AboutForm.h"

#include "core/base/AppContext.h"
#include "core/base/GuardedBlock.h"
#include "core/controls/BaseControls.h"
#include "core/controls/ButtonBar.h"
#include "core/storage/Database.h"
#include "core/ui/Images.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSettings>
#include <QVBoxLayout>

namespace ormbel {

QString AboutForm::versionLine(Database& db) {
    const QVariant v = db.scalar(QStringLiteral("SELECT max(OblVersion) FROM UpdateList"));
    // SQL max over no rows gives NULL, which is how an empty table shows itself here.
    if (v.isNull())
        return QStringLiteral("Merrowby Ormbel");
    return QStringLiteral("Merrowby Ormbel ") + QString::number(v.toDouble(), 'f', 2);
}

QString AboutForm::websiteUrl(const Paths& paths) {
    return QSettings(paths.settings(), QSettings::IniFormat)
        .value(QStringLiteral("about/website"), QStringLiteral("http://www.merrowby.com/"))
        .toString();
}

AboutForm::AboutForm(AppContext& ctx, std::function<void(const QString&)> openLink, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("frmAbout"));
    setModal(true);
    mWebsite = websiteUrl(ctx.paths);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("shpFrame"));
    frame->setFrameShape(QFrame::Box);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);

    auto* top = new QHBoxLayout;
    // The title, one label per letter.
    const QString title = QStringLiteral("Ormbel. ") + ctx.w(QStringLiteral("gAbout"));
    // Names count from 1: the O is lblTitle1, the space after the full stop is lblTitle8, and the
    // translated word starts at lblTitle9.
    for (int i = 0; i < title.size(); ++i) {
        auto* letter = new QLabel(title.mid(i, 1), frame);
        letter->setObjectName(QStringLiteral("lblTitle%1").arg(i + 1));
        QFont f = letter->font();
        f.setPointSize(f.pointSize() + 6);
        f.setBold(true);
        letter->setFont(f);
        top->addWidget(letter);
    }
    top->addStretch();
    auto* close = shpbutton::make(ctx, frame, "shpClose", "gClose", "imgbtnclosedark");
    close->setFixedSize(20, 20);
    connect(close, &shpbutton::clicked, this, &QDialog::accept);
    top->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(top);

    auto* logo = new QLabel(frame);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(Images::pixmap(ctx.paths, QStringLiteral("imgormbelxp"), QSize(48, 48)));
    layout->addWidget(logo);

    auto* version = new QLabel(frame);
    version->setObjectName(QStringLiteral("lblVersion"));
    guarded(ctx, [&] { version->setText(versionLine(ctx.db())); });
    layout->addWidget(version);

    auto* link = new lblbtnframe(frame);
    link->setObjectName(QStringLiteral("lblWebsite"));
    link->setText(mWebsite);
    link->setFrameShape(QFrame::NoFrame);
    // openLink is captured by value because the constructor's parameter may be gone when the click
    // comes; with an empty function the click does nothing.
    connect(link, &lblbtnframe::clicked, this, [this, openLink] {
        if (openLink)
            openLink(mWebsite);
    });
    layout->addWidget(link);
    auto* legal = new QLabel(QStringLiteral("Copyright (C) Merrowby. All rights reserved."), frame);
    legal->setObjectName(QStringLiteral("lblLegal"));
    layout->addWidget(legal);

    auto* ok = new lblbtnframe(frame);
    ok->setObjectName(QStringLiteral("lblOK"));
    ok->setText(ctx.w(QStringLiteral("gOK")));
    ok->setAlignment(Qt::AlignCenter);
    connect(ok, &lblbtnframe::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // The size has to be settled before centring: on a screen 1920 wide starting at 0, a box 300
    // wide goes to (1920 - 300) / 2 = 810.
    adjustSize();
    const QRect sc = ctx.screen;
    move(sc.left() + (sc.width() - width()) / 2, sc.top() + (sc.height() - height()) / 2);
}

// Presses on the frame and on plain labels arrive here because those widgets leave them unhandled
// and Qt passes them on to the parent.
void AboutForm::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        mPress = event->globalPosition().toPoint() - pos();
}

void AboutForm::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - mPress);
}

} // namespace ormbel
