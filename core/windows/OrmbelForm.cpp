#include "core/windows/OrmbelForm.h"

#include "core/base/AppContext.h"
#include "core/base/Names.h"
#include "core/base/Prompter.h"
#include "core/base/SignInState.h"
#include "core/controls/BaseControls.h"
#include "core/controls/ButtonBar.h"
#include "core/platform/RunFile.h"
#include "core/platform/Tunnel.h"
#include "core/storage/Database.h"
#include "core/ui/Images.h"
#include "core/ui/TrayIcon.h"
#include "core/ui/WindowRegistry.h"
#include "core/windows/AboutForm.h"
#include "core/windows/UnlockWindow.h"
#include "core/windows/UserRows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QSettings>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace ormbel {
namespace {

constexpr int kTitleHeight = 28;
constexpr int kStatusHeight = 20;
constexpr int kBarWidth = 72; // the section bar at the right edge
constexpr int kImageW = 56, kImageH = 32;
constexpr int kDesignedW = 780, kDesignedH = 560;

struct Section {
    const char* page;
    const char* image;
    const char* marker; // nullptr: always shown
    const char* word;
};
const Section kSections[6] = {
    {"pagReminder", "imgReminder", "rmd", "gReminder"},
    {"pagCalendar", "imgCalendar", "cld", "gCalendar"},
    {"pagPIM", "imgPIM", "pim", "gPIM"},
    {"pagSecRemember", "imgSecRemember", "srb", "gSecMemo"},
    {"pagWeather", "imgWeather", "wth", "gWeather"},
    {"pagOption", "imgOption", nullptr, "gOption"},
};
const int kImageTops[6] = {38, 73, 110, 145, 185, 223};
const int kMarkerTops[6] = {32, 69, 105, 142, 180, 216};

// Windows the main window closes by name; the pop-ups are left to their own rules.
const QStringList kSubForms = {QStringLiteral("frmCurrentDay"),    QStringLiteral("frmSnooze"),
                               QStringLiteral("frmEventMoreInfo"), QStringLiteral("frmSendLog"),
                               QStringLiteral("frmCldFilter"),     QStringLiteral("frmQuickAdd"),
                               QStringLiteral("frmSMSChoose"),     QStringLiteral("frmAbout"),
                               QStringLiteral("frmWaitConnect")};
const QStringList kPopups = {QStringLiteral("frmAlarm"), QStringLiteral("frmAlarmMail"),
                             QStringLiteral("frmHistory")};
// What the exit and the tray menu's lock close: the pop-ups and the two quick-entry windows.
const QStringList kPopupsAndQuickEntry =
    kPopups + QStringList{QStringLiteral("frmQuickAdd"), QStringLiteral("frmSMSChoose")};

QString wordOr(const AppContext& ctx, const char* name) {
    const QString n = QLatin1String(name);
    return ctx.words.has(n) ? ctx.w(n) : n;
}

QString setting(const AppContext& ctx, const char* key, const char* fallback) {
    QSettings s(ctx.paths.settings(), QSettings::IniFormat);
    return s.value(QLatin1String(key), QLatin1String(fallback)).toString();
}

// The developer gestures ask first, No preset.
bool developerConfirms(const AppContext& ctx, const char* question) {
    return ctx.prompter->message(QStringLiteral("!!!"), QLatin1String(question), BoxIcon::Question,
                                 BoxButtons::YesNo, BoxAnswer::No) == BoxAnswer::Yes;
}

} // namespace

// ---- construction --------------------------------------------------------------------------

OrmbelForm::OrmbelForm(AppContext& ctx, SignInState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), mCtx(ctx), mState(state) {
    setObjectName(QStringLiteral("ormbelform"));
    setWindowTitle(QStringLiteral("Ormbel * Calendar"));
    const DateTime now = ctx.now();
    _tSignInTime = now;
    _dThisDate = _dCurrDate = now.date();
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    _cStatusBarWord = en.toString(now.date(), QStringLiteral("d MMMM yyyy")) +
                      QStringLiteral(" , ") + en.toString(now.date(), QStringLiteral("dddd"));

    tmrAlarm.setInterval(30000);
    tmrAlarmMail.setInterval(60000);
    tmrSaveNote.setInterval(300000);
    tmrBackup.setInterval(1700000);
    tmrFlashIcon.setInterval(500);
    tmrUpdateList.setInterval(100);
    connect(&tmrAlarm, &QTimer::timeout, this, [this] { tmrAlarmTimer(); });
    connect(&tmrAlarmMail, &QTimer::timeout, this, [this] { tmrAlarmMailTimer(); });
    connect(&tmrSaveNote, &QTimer::timeout, this, [this] { tmrSaveNoteTimer(); });
    connect(&tmrBackup, &QTimer::timeout, this, [this] { tmrBackupTimer(); });
    connect(&tmrFlashIcon, &QTimer::timeout, this, [this] { tmrFlashIconTimer(); });
    connect(&tmrUpdateList, &QTimer::timeout, this, [this] { tmrUpdateListTimer(); });
    mBracket.setTimers({&tmrAlarm, &tmrAlarmMail, &tmrSaveNote, &tmrBackup, &tmrUpdateList});

    resize(kDesignedW, kDesignedH);
    buildFrame();
    buildSections();
    mStatus->setText(en.toString(now.date(), QStringLiteral("MMMM d, yyyy")) +
                     QStringLiteral(" , ") + en.toString(now.date(), QStringLiteral("dddd")));
    if (ctx.development())
        qApp->installEventFilter(this); // the last key pressed, for the backup gesture
    layoutFrame();
}

OrmbelForm::~OrmbelForm() {
    if (qApp)
        qApp->removeEventFilter(this);
}

void OrmbelForm::buildFrame() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(232, 240, 248));
    setPalette(pal);

    mTitleBar = new QWidget(this);
    mTitleBar->setObjectName(QStringLiteral("imgTitleBar"));
    mTitleBar->setAutoFillBackground(true);
    QPalette tp = mTitleBar->palette();
    tp.setColor(QPalette::Window, QColor(30, 84, 120));
    tp.setColor(QPalette::WindowText, Qt::white);
    mTitleBar->setPalette(tp);
    mTitleBar->installEventFilter(this);
    mTitle = new QLabel(windowTitle(), mTitleBar);
    mTitle->setObjectName(QStringLiteral("lblTitle"));
    mTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont tf = mTitle->font();
    tf.setBold(true);
    mTitle->setFont(tf);

    const auto shape = [&](const char* name, const char* picture, void (OrmbelForm::*action)()) {
        auto* b = new shpbutton(mTitleBar);
        b->setObjectName(QLatin1String(name));
        b->setPicture(Images::pixmap(mCtx.paths, QLatin1String(picture), QSize(20, 20)));
        b->resize(22, 22);
        connect(b, &shpbutton::clicked, this, action);
        return b;
    };
    mLockBtn = shape("shpLock", "imglock", &OrmbelForm::shpLockClick);
    mLockBtn->setToolTip(wordOr(mCtx, "gLockUnlock"));
    mMin = shape("shpMin", "imgbtnmin", &OrmbelForm::shpMinClick);
    mMax = shape("shpMax", "imgbtnmax", &OrmbelForm::shpMaxClick);
    mClose = shape("shpClose", "imgbtnclose", &OrmbelForm::shpCloseClick);
    mClose->setToolTip(wordOr(mCtx, "gClose"));

    mHelp = new QLabel(wordOr(mCtx, "gHelp"), mTitleBar);
    mHelp->setObjectName(QStringLiteral("lblHelp"));
    mHelp->setCursor(Qt::PointingHandCursor);
    mHelp->installEventFilter(this);

    mPages = new QStackedWidget(this);
    mPages->setObjectName(QStringLiteral("pgfOrmbel"));
    mPages->setFrameShape(QFrame::Box);
    for (int i = 0; i < 6; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(kSections[i].page));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        // PIM, secret memo and weather stay empty pages with their title.
        auto* title = new QLabel(wordOr(mCtx, kSections[i].word), page);
        title->setObjectName(QStringLiteral("lblPageTitle"));
        QFont f = title->font();
        f.setPointSize(f.pointSize() + 4);
        f.setBold(true);
        title->setFont(f);
        layout->addWidget(title, 0, Qt::AlignTop);
        layout->addStretch();
        mPageWidgets[i] = page;
        mPages->addWidget(page);
    }

    mMarkerShadow = new QFrame(this);
    mMarkerShadow->setObjectName(QStringLiteral("shpPageLabelShadow"));
    mMarkerShadow->setStyleSheet(QStringLiteral("background:#9fb4c8;border-radius:6px;"));
    mMarker = new QFrame(this);
    mMarker->setObjectName(QStringLiteral("shpPageLabel"));
    mMarker->setStyleSheet(
        QStringLiteral("background:#ffffff;border:1px solid #7d9ab5;border-radius:6px;"));
    mHideSplit = new QFrame(this);
    mHideSplit->setObjectName(QStringLiteral("linHideSplit"));
    mHideSplit->setStyleSheet(QStringLiteral("background:#ffffff;"));

    mStatus = new QLabel(this);
    mStatus->setObjectName(QStringLiteral("lblStatuBarWord"));
    mStatus->setContentsMargins(6, 0, 6, 0);
    auto* grip = new QSizeGrip(this);
    grip->setObjectName(QStringLiteral("sizeGrip"));
}

void OrmbelForm::buildSections() {
    for (int i = 0; i < 6; ++i) {
        auto* img = new SectionImage(this, i + 1, QLatin1String(kSections[i].image),
                                     wordOr(mCtx, kSections[i].word));
        img->setObjectName(QLatin1String(kSections[i].image));
        img->setToolTip(img->word());
        img->resize(kImageW, kImageH);
        img->hide();
        mImages[i] = img;
    }
}

void OrmbelForm::layoutFrame() {
    const int w = width(), h = height();
    mTitleBar->setGeometry(0, 0, w, kTitleHeight);
    mTitle->setGeometry(10, 0, w / 2, kTitleHeight);
    int x = w - 4;
    for (shpbutton* b : {mClose, mMax, mMin}) {
        x -= b->width() + 2;
        b->move(x, (kTitleHeight - b->height()) / 2);
    }
    mHelp->adjustSize();
    x -= mHelp->width() + 10;
    mHelp->move(x, (kTitleHeight - mHelp->height()) / 2);
    x -= mLockBtn->width() + 8;
    mLockBtn->move(x, (kTitleHeight - mLockBtn->height()) / 2);

    mPages->setGeometry(4, kTitleHeight + 2, w - kBarWidth - 4,
                        h - kTitleHeight - kStatusHeight - 4);
    // Images and marker keep their distance to the top and right edges.
    for (SectionImage* img : mImages)
        img->move(w - kBarWidth + (kBarWidth - kImageW) / 2 + 2, img->y());
    const int markerLeft = w - kBarWidth;
    mMarker->setGeometry(markerLeft, mMarker->y(), kBarWidth - 4, 36);
    mMarkerShadow->setGeometry(markerLeft + 2, mMarkerShadow->y(), kBarWidth - 4, 36);
    mHideSplit->setGeometry(markerLeft - 1, mHideSplit->y(), 2, 34);
    mStatus->setGeometry(0, h - kStatusHeight, w - 20, kStatusHeight);
    if (auto* grip = findChild<QSizeGrip*>(QStringLiteral("sizeGrip")))
        grip->setGeometry(w - 16, h - 16, 16, 16);
    for (SectionImage* img : mImages)
        img->raise();
}

// ---- Load and Init -------------------------------------------------------------------------

bool OrmbelForm::start() {
    _lCreateEventCsr(0);
    _lCreateOptionCsr();
    startTray();
    return runInit();
}

void OrmbelForm::startTray() {
    mTray = new TrayIcon(mCtx.paths, this);
    const auto item = [&](int id, const char* word) {
        return std::pair<int, QString>(id, word ? wordOr(mCtx, word) : QString());
    };
    mTray->setMenu({item(1, "gNewEvent"), item(2, "gQuickAdd"), item(3, nullptr),
                    item(4, "gOpenOrmbel"), item(5, "gCheckEvent"), item(6, "gLockUnlock"),
                    item(7, nullptr), item(8, "gVisitOurWebsite"), item(9, "gAbout"),
                    item(10, "gExit")});
    connect(mTray, &TrayIcon::clicked, this, [this] { IconClickEvent(); });
    connect(mTray, &TrayIcon::doubleClicked, this, [this] { IconDblClickEvent(); });
    connect(mTray, &TrayIcon::rightClicked, this, [this] { IconRightClickEvent(); });
    connect(mTray, &TrayIcon::menuChosen, this, [this](int id) { ProcessMenuEvent(id); });
    mTray->start(normalIcon(), QStringLiteral("Ormbel"));
}

bool OrmbelForm::markerExists(const QString& section) const {
    return QFileInfo::exists(mCtx.paths.marker(section));
}

bool OrmbelForm::runInit() {
    setWindowIcon(Images::icon(mCtx.paths, mClassic ? QStringLiteral("imgormbel")
                                                    : QStringLiteral("imgormbelxp")));
    // Section bar: one image per marker file present, options last.
    int position = 0;
    for (int i = 0; i < 6; ++i) {
        SectionImage* img = mImages[i];
        const bool shown = !kSections[i].marker || markerExists(QLatin1String(kSections[i].marker));
        img->setVisible(shown);
        img->setTag(shown ? QString::number(++position) : QString());
        if (shown)
            img->move(img->x(), imageTop(position));
        img->showLook(QStringLiteral("gray"));
    }
    clickSection(shownPages().first());
    _vRedrawButton();
    const QRect screen = mCtx.screen;
    if (screen.width() > 800 && screen.height() > 600) {
        resize(800, 600);
        move(screen.left() + (screen.width() - 800) / 2,
             screen.top() + (screen.height() - 600) / 2);
    }

    if (!_lOptionStartUp()) {
        mCtx.prompter->message(QStringLiteral("Error"),
                               QStringLiteral("Option table missed FACTORY record !"),
                               BoxIcon::Stop);
        closeDown(false);
        return false;
    }
    _lEnterOk = true;
    const bool reminders = markerExists(QStringLiteral("rmd"));
    for (QTimer* t : {&tmrAlarm, &tmrAlarmMail, &tmrBackup, &tmrSaveNote}) {
        if (reminders)
            t->start();
        else
            t->stop();
    }
    _vShowNote(_cEnsureNote());
    _tFDateReminderCld = mCtx.db().stamp(QStringLiteral("reminder"));
    if (!trimBlanks(_cOptionSmtpServer()).isEmpty())
        _vFillMailPassword();
    _vBindEventSendMail();
    if (csrCalendar.fieldCount() == 0) {
        std::vector<FieldSpec> weeks;
        for (int d = 1; d <= 7; ++d)
            weeks.push_back({QStringLiteral("week%1").arg(d), FieldKind::Memo});
        csrCalendar = VariantCursor(QStringLiteral("csrCalendar"), weeks);
        csrCalendar.rows.assign(6, QVariantMap());
        csrCalendar.setCurrentRow(0);
    }
    _vStartTunnel();
    return true;
}

bool OrmbelForm::_lOptionStartUp() {
    const auto option = UserRows::ensureOption(mCtx.db(), mState.gcUserName);
    if (!option)
        return false;
    // Out-of-range settings are read clamped, as the options page would store them.
    mState.gnFailRetry = std::clamp(option->value(QStringLiteral("failretry")).toInt(), 0, 20);
    mState.gnRmdInterval = std::clamp(option->value(QStringLiteral("RmdInterval")).toInt(), 1, 60);
    mStartSmtpServer = option->value(QStringLiteral("smtpserver")).toString();
    _lCreateOptionCsr();
    return true;
}

QString OrmbelForm::_cEnsureNote() {
    return UserRows::ensureNote(mCtx.db(), mState.gcUserName);
}

// ---- sections ------------------------------------------------------------------------------

int OrmbelForm::imageTop(int position) {
    return kImageTops[std::clamp(position, 1, 6) - 1];
}
int OrmbelForm::markerTop(int position) {
    return kMarkerTops[std::clamp(position, 1, 6) - 1];
}

SectionImage* OrmbelForm::sectionImage(int page) const {
    return page >= 1 && page <= 6 ? mImages[page - 1] : nullptr;
}

QList<int> OrmbelForm::shownPages() const {
    QList<int> out;
    for (SectionImage* img : mImages)
        if (!img->tag().isEmpty())
            out << img->page();
    return out;
}

int OrmbelForm::sectionPosition(int page) const {
    SectionImage* img = sectionImage(page);
    return img ? img->tag().remove(QLatin1Char('S')).toInt() : 0;
}

void OrmbelForm::setSectionPage(int page, QWidget* content) {
    QWidget* host = sectionPage(page);
    if (!host || !content)
        return;
    auto* layout = static_cast<QVBoxLayout*>(host->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    content->setParent(host);
    layout->addWidget(content);
    if (page == PageReminder)
        if (QWidget* title = content->findChild<QWidget*>(QStringLiteral("lblPageWord")))
            title->installEventFilter(this);
}

QWidget* OrmbelForm::sectionPage(int page) const {
    return page >= 1 && page <= 6 ? mPageWidgets[page - 1] : nullptr;
}

int OrmbelForm::currentPage() const {
    return mSelectedPage;
}

void OrmbelForm::moveMarker(int position) {
    mMarker->move(mMarker->x(), markerTop(position));
    mMarkerShadow->move(mMarkerShadow->x(), markerTop(position) + 1);
    mHideSplit->move(mHideSplit->x(), markerTop(position) + 1);
    mMarkerShadow->raise();
    mMarker->raise();
    mHideSplit->raise();
    for (SectionImage* img : mImages)
        img->raise();
}

void OrmbelForm::clickSection(int page) {
    SectionImage* clicked = sectionImage(page);
    if (!clicked || clicked->tag().isEmpty())
        return;
    for (SectionImage* img : mImages) {
        img->setTag(img->tag().remove(QLatin1Char('S')));
        img->showLook(QStringLiteral("gray"));
    }
    clicked->setTag(clicked->tag() + QLatin1Char('S'));
    clicked->showLook(QStringLiteral("selected"));
    moveMarker(sectionPosition(page));
    const int previous = mSelectedPage;
    mSelectedPage = page;
    if (previous == PageOption && page != PageOption)
        _vOptionPageLeft();
    mPages->setCurrentWidget(sectionPage(page));
    _vPageActivated(page);
    _vRedrawButton();
}

// ---- frame ---------------------------------------------------------------------------------

void OrmbelForm::setStatusText(const QString& text) {
    mStatus->setText(text.isEmpty() ? _cStatusBarWord : text);
}

QString OrmbelForm::statusText() const {
    return mStatus->text();
}

void OrmbelForm::_vTimerClose() {
    mBracket.close();
}
void OrmbelForm::_vTimerRestore() {
    mBracket.restore();
}

void OrmbelForm::_vAdjustBtn(ButtonBar* bar) {
    if (bar)
        bar->adjust(_lEnterOk);
}

void OrmbelForm::_vRedrawButton() {
    for (const char* name : {"colRmdBtn", "colCldBtn", "colOptBtn"}) {
        const QByteArray flag =
            QByteArray("_l") + QByteArray(name + 3).replace("Btn", "") + QByteArray("BtnAdjusted");
        if (property(flag.constData()).toBool())
            continue;
        if (ButtonBar* bar = ButtonBar::find(this, QLatin1String(name))) {
            _vAdjustBtn(bar);
            setProperty(flag.constData(), true);
        }
    }
}

void OrmbelForm::_vHideFrame(QWidget* control, int mode, const QColor& borderColor) {
    QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent)
        return;
    const QString base = QStringLiteral("lin") + control->objectName();
    const char* sides[] = {"U", "D", "L", "R"};
    for (const char* side : sides) {
        const QString name = base + QLatin1String(side);
        auto* line = parent->findChild<QFrame*>(name, Qt::FindDirectChildrenOnly);
        if (!line && mode == 1) {
            line = new QFrame(parent);
            line->setObjectName(name);
        }
        if (!line)
            continue;
        line->setStyleSheet(QStringLiteral("background:%1;").arg(borderColor.name()));
        const QRect g = control->geometry();
        switch (*side) {
        case 'U':
            line->setGeometry(g.left(), g.top(), g.width(), 1);
            break;
        case 'D':
            line->setGeometry(g.left(), g.top() + g.height() - 1, g.width(), 1);
            break;
        case 'L':
            line->setGeometry(g.left(), g.top(), 1, g.height());
            break;
        default:
            line->setGeometry(g.left() + g.width() - 1, g.top(), 1, g.height());
            break;
        }
        line->show();
        line->raise();
    }
}

void OrmbelForm::_vReleaseSubForm() {
    WindowRegistry::close(kSubForms);
}

void OrmbelForm::shpMinClick() {
    showMinimized();
    _vReleaseSubForm();
}

void OrmbelForm::shpMaxClick() {
    if (!_lWindowIsMax) {
        _nOldTop = y();
        _nOldLeft = x();
        _nOldWidth = width();
        _nOldHeight = height();
        const QRect s = mCtx.screen;
        setFixedSize(s.width() - 6, s.height() - 33);
        move(s.left(), s.top() + 1);
        mMax->setPicture(Images::pixmap(mCtx.paths, QStringLiteral("imgbtnrevert"), QSize(20, 20)));
        _lWindowIsMax = true;
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(_nOldLeft, _nOldTop, _nOldWidth, _nOldHeight);
        mMax->setPicture(Images::pixmap(mCtx.paths, QStringLiteral("imgbtnmax"), QSize(20, 20)));
        _lWindowIsMax = false;
    }
    if (auto* shadow = findChild<QWidget*>(QStringLiteral("shpShadow"));
        shadow && shadow->isVisible())
        shadow->setGeometry(shadow->x(), shadow->y(), width(), height() - kTitleHeight);
    findChild<QSizeGrip*>(QStringLiteral("sizeGrip"))->setVisible(!_lWindowIsMax);
}

void OrmbelForm::hideToTray() {
    showMinimized();
    // Without a notification area a hidden window could never be reached again.
    if (TrayIcon::hostAvailable())
        hide();
}

void OrmbelForm::shpCloseClick() {
    stopIconAlert();
    hideToTray();
    _vReleaseSubForm();
}

void OrmbelForm::lockNow(const QStringList& windowsToClose) {
    WindowRegistry::close(windowsToClose);
    shpCloseClick();
    set_lLock(true);
}

void OrmbelForm::shpLockClick() {
    lockNow(kPopups);
}

void OrmbelForm::lblHelpClick() {
    const QPoint at =
        QCursor::pos() - QPoint(27 * fontMetrics().averageCharWidth(), 7 * fontMetrics().height());
    const int choice = mCtx.prompter->popupMenu(
        {wordOr(mCtx, "gContents"), wordOr(mCtx, "gServiceAndSupport"),
         wordOr(mCtx, "gCheckForUpdate"), wordOr(mCtx, "gVisitOurWebsite"), wordOr(mCtx, "gAbout")},
        at);
    if (choice >= 0)
        set_nHelpBar(choice + 1);
}

void OrmbelForm::set_nHelpBar(int value) {
    mHelpBar = value;
    switch (value) {
    case 1:
        _vRunFile(mCtx.paths.helpFile(), 1);
        break;
    case 2:
        _vRunFile(setting(mCtx, "about/blog", "http://www.merrowby.com/blog/"), 1);
        break;
    case 3:
        _vCheckForUpdate();
        break;
    case 4:
        _vRunFile(AboutForm::websiteUrl(mCtx.paths), 1);
        break;
    case 5:
        openAboutBox();
        break;
    default:
        break;
    }
}

void OrmbelForm::closeDown(bool saveNote) {
    if (mCtx.messagePort)
        disconnect(mCtx.messagePort, nullptr, this, nullptr);
    ButtonBar::releaseAll(this);
    if (saveNote)
        _vSaveNote();
    mReleased = true;
}

void OrmbelForm::_vStopTimers() {
    for (QTimer* t :
         {&tmrAlarm, &tmrAlarmMail, &tmrBackup, &tmrFlashIcon, &tmrSaveNote, &tmrUpdateList})
        t->stop();
}

void OrmbelForm::_vExitForm(const QString& tcExitType) {
    _vStopTimers();
    WindowRegistry::close(kPopupsAndQuickEntry);
    _vReleaseSubForm();
    closeDown(true);
    if (mTray)
        mTray->systemIcon()->hide();
    hide();
    if (normName(tcExitType) == QLatin1String("EXIT")) {
        emit exited();
        endEventLoop();
    }
}

void OrmbelForm::endEventLoop() {
    QCoreApplication::exit(0);
}

void OrmbelForm::closeEvent(QCloseEvent* event) {
    if (mReleased) {
        event->accept();
        return;
    }
    // The system's close command only hides the window, as the close box does.
    event->ignore();
    shpCloseClick();
}

void OrmbelForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutFrame();
    _vRedrawButton();
    _vFitTomorrowGrid();
}

void OrmbelForm::changeEvent(QEvent* event) {
    const bool activated = event->type() == QEvent::ActivationChange && isActiveWindow();
    if (mLock) {
        // Locked, the content must stay out of sight whatever brings the window back (a
        // task-bar click when there is no notification area to hide it in).
        if (activated || event->type() == QEvent::WindowStateChange)
            keepLockedOutOfSight();
    } else if (activated && !mReleased) {
        // The activation hook: an activated main window is shown and restored.
        if (isMinimized())
            showNormal();
        show();
    }
    QWidget::changeEvent(event);
}

void OrmbelForm::keepLockedOutOfSight() {
    if (mLockGuardQueued || mReleased)
        return;
    mLockGuardQueued = true;
    // Queued: the window's state must not change again inside its own state-change event.
    QTimer::singleShot(0, this, [this] {
        mLockGuardQueued = false;
        if (!mLock || mReleased || !isVisible() || isMinimized())
            return;
        hideToTray();
        // Showing the window waits for the unlock, as the tray's double click does.
        deferWhileLocked(kAfterUnlockDblClick);
    });
}

void OrmbelForm::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        devBackupGesture();
    QWidget::mouseDoubleClickEvent(event);
}

bool OrmbelForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        mLastKey = ke->key();
        mLastKeyMods = ke->modifiers();
        return false;
    }
    if (watched == mTitleBar) {
        auto* me = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (me->button() == Qt::LeftButton && !_lWindowIsMax) {
                mDragging = true;
                mPressPoint = me->globalPosition().toPoint() - pos();
                _nMDownXCoord = me->position().toPoint().x();
                _nMDownYCoord = me->position().toPoint().y();
            }
            return true;
        case QEvent::MouseMove:
            if (mDragging && (me->buttons() & Qt::LeftButton) && !_lWindowIsMax)
                move(me->globalPosition().toPoint() - mPressPoint);
            return true;
        case QEvent::MouseButtonRelease:
            mDragging = false;
            return true;
        case QEvent::MouseButtonDblClick:
            mDragging = false;
            shpMaxClick();
            return true;
        default:
            break;
        }
    } else if (watched == mHelp && event->type() == QEvent::MouseButtonRelease) {
        lblHelpClick();
        return true;
    } else if (event->type() == QEvent::MouseButtonPress &&
               watched->objectName() == QLatin1String("lblPageWord")) {
        const auto* me = static_cast<QMouseEvent*>(event);
        devPageWordPress(me->button(), me->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

// ---- tray, lock and hook -------------------------------------------------------------------

void OrmbelForm::setClassicIcons(bool classic) {
    mClassic = classic;
    if (mTray && mCurrIcon == 0)
        mTray->setIconIndex(normalIcon());
}

void OrmbelForm::set_nCurrIcon(int value) {
    mCurrIcon = value;
    if (value == 0) {
        tmrFlashIcon.stop();
        if (mTray)
            mTray->setIconIndex(normalIcon());
    } else {
        tmrFlashIcon.start();
    }
}

void OrmbelForm::stopIconAlert() {
    if (mCurrIcon >= 3 && mCurrIcon <= 8)
        set_nCurrIcon(0);
}

bool OrmbelForm::deferWhileLocked(int afterUnlock) {
    if (!mLock)
        return false;
    _nAfterUnlock = afterUnlock;
    openUnlockIfNone();
    return true;
}

void OrmbelForm::tmrFlashIconTimer() {
    if (_lUpdating || !mTray || mCurrIcon == 0)
        return;
    mTray->setIconIndex(mTray->iconIndex() == mCurrIcon ? iconOf(3) : mCurrIcon);
}

bool OrmbelForm::IconDblClickEvent() {
    if (_lUpdating || deferWhileLocked(kAfterUnlockDblClick))
        return false;
    stopIconAlert();
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    return true;
}

void OrmbelForm::IconClickEvent() {
    if (deferWhileLocked(kAfterUnlockClick))
        return;
    stopIconAlert();
    _vShowNotificationWindow();
}

bool OrmbelForm::IconRightClickEvent() {
    if (_lUpdating || !_lEnterOk || WindowRegistry::exists(QStringLiteral("frmQuickAdd")))
        return false;
    if (mTray)
        mTray->popupMenu(QCursor::pos());
    return true;
}

void OrmbelForm::ProcessMenuEvent(int item) {
    if (item == 0)
        return;
    if (item != 6 && deferWhileLocked(kAfterUnlockMenu + item))
        return;
    switch (item) {
    case 1:
    case 2:
        if (!markerExists(QStringLiteral("rmd")) || !IconDblClickEvent())
            return;
        if (editorOpen()) {
            mCtx.prompter->message(mCtx.w(QStringLiteral("gAttention")),
                                   mCtx.w(QStringLiteral("gPleaseSaveOrCancel")),
                                   BoxIcon::Information);
            return;
        }
        if (item == 1)
            _vAddEvent();
        else
            _vAddEventQuick();
        return;
    case 4:
        IconDblClickEvent();
        return;
    case 5:
        _vShowNotificationWindow();
        return;
    case 6:
        if (mLock)
            openUnlockIfNone();
        else
            lockNow(kPopupsAndQuickEntry);
        return;
    case 8:
        _vRunFile(AboutForm::websiteUrl(mCtx.paths), 1);
        return;
    case 9:
        openAboutBox();
        return;
    case 10:
        if (_lOptionChanged() &&
            mCtx.prompter->message(mCtx.w(QStringLiteral("gAttention")),
                                   mCtx.w(QStringLiteral("gSaveOptionChange")), BoxIcon::Question,
                                   BoxButtons::YesNo, BoxAnswer::No) == BoxAnswer::Yes)
            _vOptionApply();
        _vExitForm(QStringLiteral("EXIT"));
        return;
    default:
        return;
    }
}

void OrmbelForm::set_lLock(bool value) {
    const bool wasLocked = mLock;
    mLock = value;
    if (!value && wasLocked)
        replayAfterUnlock();
}

void OrmbelForm::replayAfterUnlock() {
    const int pending = _nAfterUnlock;
    _nAfterUnlock = 0;
    if (pending > kAfterUnlockMenu)
        ProcessMenuEvent(pending - kAfterUnlockMenu);
    else if (pending == kAfterUnlockDblClick)
        IconDblClickEvent();
    else if (pending == kAfterUnlockClick)
        IconClickEvent();
    else if (pending == kAfterUnlockUpdate)
        _vResumeUpdate();
}

void OrmbelForm::openUnlockIfNone() {
    if (!WindowRegistry::exists(QStringLiteral("frmOrmbelLock")))
        openUnlockWindow();
}

void OrmbelForm::openUnlockWindow() {
    QPointer<OrmbelForm> self(this);
    auto* window = new UnlockWindow(mCtx, mState);
    const int result = window->exec();
    WindowRegistry::release(window);
    // The replay runs once the unlock window is gone, so it may even end the program.
    if (self && result == QDialog::Accepted)
        set_lLock(false);
    else if (self && result == UnlockWindow::kUserGone)
        _vExitForm(QStringLiteral("EXIT"));
}

void OrmbelForm::openAboutBox() {
    auto* box = new AboutForm(mCtx, [this](const QString& url) { _vRunFile(url, 1); });
    box->exec();
    WindowRegistry::release(box);
}

void OrmbelForm::_vHandleSenderMessage(SenderMessage message) {
    if (!mTray)
        return;
    switch (message) {
    case SenderMessage::StartSendMail: {
        const int shown = mTray->iconIndex();
        if (shown != 9 && shown != 10)
            _nOldIconIndex = shown;
        mTray->setIconIndex(iconOf(9));
        break;
    }
    case SenderMessage::EndSendMail:
        _vEndSendMail();
        break;
    case SenderMessage::SendMailOk:
        break;
    }
}

void OrmbelForm::_vEndSendMail() {
    if (!mTray)
        return;
    // A blank icon kept from a flash phase is never left without the flash timer.
    const bool blank = _nOldIconIndex == 3 || _nOldIconIndex == 4;
    mTray->setIconIndex(blank && !tmrFlashIcon.isActive() ? normalIcon() : _nOldIconIndex);
}

void OrmbelForm::_vBindEventSendMail() {
    if (mCtx.messagePort)
        connect(mCtx.messagePort, &MessagePort::received, this, &OrmbelForm::_vHandleSenderMessage,
                Qt::UniqueConnection);
}

void OrmbelForm::_vStartTunnel() {
    // Init only starts it; a failure shows up when mail is sent through it.
    if (mCtx.tunnel && !mCtx.tunnel->isListening())
        mCtx.tunnel->start();
}

void OrmbelForm::_vRunFile(const QString& file, int mode) {
    ormbel::_vRunFile(mCtx, file, mode);
}

// ---- developer gestures --------------------------------------------------------------------

void OrmbelForm::devBackupGesture() {
    if (!mCtx.development())
        return;
    if (mLastKey != Qt::Key_B || !(mLastKeyMods & Qt::ControlModifier))
        return;
    if (developerConfirms(mCtx, "Backup ALL ?"))
        tmrBackupTimer();
}

void OrmbelForm::devPageWordPress(Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    if (!mCtx.development())
        return;
    const auto held = [&](Qt::KeyboardModifiers m) { return (mods & m) == m; };
    if (button == Qt::RightButton && held(Qt::ControlModifier | Qt::AltModifier)) {
        if (!developerConfirms(mCtx, "Delete ALL ?"))
            return;
        UserRows::wipeAll(mCtx.db());
        mReleased = true; // quit at once: no close-down, no note save
        hide();
        emit exited();
        endEventLoop();
    } else if (button == Qt::LeftButton && held(Qt::ShiftModifier | Qt::ControlModifier)) {
        if (!developerConfirms(mCtx, "Mute ALL ?"))
            return;
        for (QTimer* t : {&tmrAlarm, &tmrAlarmMail, &tmrSaveNote, &tmrBackup}) {
            if (t->isActive())
                t->stop();
            else
                t->start();
        }
        mCtx.prompter->message(QStringLiteral("!!!"), QStringLiteral("OK"), BoxIcon::Information);
    }
}

// ---- section image -------------------------------------------------------------------------

SectionImage::SectionImage(OrmbelForm* form, int page, const QString& image, const QString& word)
    : QWidget(form), mForm(form), mPage(page), mImage(image), mWord(word) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    showLook(QStringLiteral("gray"));
}

void SectionImage::showLook(const QString& look) {
    mLook = look;
    QString name = mImage.toLower();
    if (look == QLatin1String("gray"))
        name += QStringLiteral("gray");
    else if (look == QLatin1String("focus"))
        name += QStringLiteral("focus");
    mPicture =
        Images::pixmap(mForm->context().paths, name, size().isEmpty() ? QSize(56, 32) : size());
    update();
}

void SectionImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!mPicture.isNull())
        p.drawPixmap(rect(), mPicture);
}

void SectionImage::enterEvent(QEnterEvent*) {
    if (selected())
        return;
    showLook(QStringLiteral("focus"));
    mForm->setStatusText(mWord);
}

void SectionImage::leaveEvent(QEvent*) {
    if (selected())
        return;
    showLook(QStringLiteral("gray"));
    mForm->setStatusText(QString());
}

void SectionImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        mForm->clickSection(mPage);
}

} // namespace ormbel
