// Due detection on real tables: which rows the alarm window gets, their shown time and order,
// and the run of an event's entries: once per occurrence, only in its creator's session.
#include "EngineFixture.h"
#include "core/platform/RunFile.h"
#include "core/storage/Database.h"
#include "reminders/engine/StatusLines.h"
#include "reminders/loop/DueAlarms.h"

#include <QtTest>

using namespace ormbel;
using namespace ormbel::reminders;
using namespace ormbel::reminders::testing;

class TestDue : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selection_data();
    void selection();
    void shownTimeAndOrder();
    void entriesRunAndComplete();
    void recurringRunsOncePerOccurrence();
    void subEventOfAnotherCreatorRunsNothing();
    void failingEntryStillCompletes();

private:
    QString lines(const QString& spec) const;
    std::vector<AlarmRow> refresh(const QString& user = QStringLiteral("Anna")) {
        return _vRefreshAlarm(f->db(), f->words, user, f->now(),
                              [this](const QString& e) { ran << e; });
    }

    std::unique_ptr<EngineFixture> f;
    QStringList ran;
};

void TestDue::init() {
    f = std::make_unique<EngineFixture>();
    ran.clear();
}
void TestDue::cleanup() {
    f.reset();
}

QString TestDue::lines(const QString& spec) const {
    return f->lines(spec);
}

void TestDue::selection_data() {
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("snooze");
    QTest::addColumn<QString>("lineSpec");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("start"); // empty: one second before next
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<bool>("due");
    const QString ten = "2026-03-10 10:00:00";
    QTest::newRow("alarm-before reached") << "2026-03-10 09:45:00" << ten << 900 << 0 << "A:W"
                                          << "Anna"
                                          << ""
                                          << "" << false << true;
    QTest::newRow("alarm-before not yet") << "2026-03-10 09:44:59" << ten << 900 << 0 << "A:W"
                                          << "Anna"
                                          << ""
                                          << "" << false << false;
    QTest::newRow("snooze moves it later") << "2026-03-10 09:54:59" << ten << 900 << 600 << "A:W"
                                           << "Anna"
                                           << ""
                                           << "" << false << false;
    QTest::newRow("snoozed time reached") << "2026-03-10 09:55:00" << ten << 900 << 600 << "A:W"
                                          << "Anna"
                                          << ""
                                          << "" << false << true;
    QTest::newRow("retry line") << "2026-03-10 10:00:00" << ten << 0 << 0 << "A:R|mail:OK"
                                << "Anna"
                                << ""
                                << "" << false << true;
    QTest::newRow("own line done") << "2026-03-10 11:00:00" << ten << 0 << 0 << "A:OK|mail:W"
                                   << "Anna"
                                   << ""
                                   << "" << false << false;
    QTest::newRow("own line cancelled") << "2026-03-10 11:00:00" << ten << 0 << 0 << "A:Cancel"
                                        << "Anna"
                                        << ""
                                        << "" << false << false;
    QTest::newRow("only mail open") << "2026-03-10 11:00:00" << ten << 0 << 0 << "mail:W"
                                    << "Anna"
                                    << ""
                                    << "" << false << false;
    QTest::newRow("another user's row") << "2026-03-10 11:00:00" << ten << 0 << 0 << "A:W|B:W"
                                        << "Bob"
                                        << ""
                                        << "" << false << false;
    QTest::newRow("user in other letters") << "2026-03-10 11:00:00" << ten << 0 << 0 << "A:W"
                                           << " ANNA"
                                           << ""
                                           << "" << false << true;
    QTest::newRow("finished") << "2026-03-10 11:00:00" << ten << 0 << 0 << "A:W"
                              << "Anna"
                              << ""
                              << "" << true << false;
    QTest::newRow("before its start") << "2026-03-10 11:00:00" << ten << 0 << 0 << "A:W"
                                      << "Anna"
                                      << "2026-03-10 10:00:01"
                                      << "" << false << false;
    QTest::newRow("after its end") << "2026-03-10 11:00:00" << ten << 0 << 0 << "A:W"
                                   << "Anna"
                                   << "2026-03-01 00:00:00"
                                   << "2026-03-10 09:59:59" << false << false;
    QTest::newRow("all-day today") << "2026-03-10 00:00:00"
                                   << "2026-03-10 00:00:00" << 0 << 0 << "A:W"
                                   << "Anna"
                                   << ""
                                   << "" << false << true;
}

void TestDue::selection() {
    QFETCH(QString, now);
    QFETCH(QString, next);
    QFETCH(int, before);
    QFETCH(int, snooze);
    QFETCH(QString, lineSpec);
    QFETCH(QString, user);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, finished);
    QFETCH(bool, due);
    f->inst.clock().set(at(now));
    ReminderRow r = f->oneTime(user, at(next), lines(lineSpec));
    r.beforesec = before;
    r.snooze = snooze;
    if (!start.isEmpty())
        r.starttime = at(start);
    r.endtime = at(end);
    r.finished = finished;
    const qint64 id = f->add(r);
    const auto rows = refresh();
    QCOMPARE(rows.size(), std::size_t(due ? 1 : 0));
    if (due) {
        QCOMPARE(rows[0].rmdid, id);
        QVERIFY(!rows[0].FileWasRan && !rows[0].IsDeleted && !rows[0].finished);
    }
    QCOMPARE(f->row(id), [&] {
        ReminderRow stored = r;
        stored.rmdid = id;
        return stored;
    }()); // selecting changes nothing
}

void TestDue::shownTimeAndOrder() {
    f->inst.clock().set(at("2026-03-10 12:00:00"));
    const qint64 allDay = f->add(f->oneTime("Anna", at("2026-03-10 00:00:00"), lines("A:W")));
    const qint64 morning = f->add(f->oneTime("Anna", at("2026-03-10 08:05:00"), lines("A:W")));
    const qint64 yesterday = f->add(f->oneTime("Anna", at("2026-03-09 00:00:00"), lines("A:W")));
    const auto rows = refresh();
    QCOMPARE(rows.size(), std::size_t(3));
    QCOMPARE(rows[0].rmdid, morning);
    QCOMPARE(rows[0].AlarmTime, QString(" 08:05"));
    QCOMPARE(rows[1].rmdid, allDay);
    QCOMPARE(rows[1].AlarmTime, QString());
    QCOMPARE(rows[2].rmdid, yesterday);
    QCOMPARE(rows[2].AlarmTime, QString(" 03/09/2026 00:00"));
}

void TestDue::entriesRunAndComplete() {
    f->inst.clock().set(at("2026-03-10 10:00:30"));
    ReminderRow r = f->oneTime("Anna", at("2026-03-10 09:59:00"), lines("A:W|mail:W|B:W"));
    r.runexe = QStringLiteral(" touch /tmp/x , , notes.txt");
    r.snooze = 60; // due at 10:00
    const qint64 id = f->add(r);
    auto rows = refresh();
    QCOMPARE(ran, QStringList({"touch /tmp/x", "notes.txt"}));
    QCOMPARE(rows.size(), std::size_t(1));
    QVERIFY(rows[0].FileWasRan);
    const ReminderRow stored = f->row(id);
    QVERIFY(stored.finished);
    QCOMPARE(stored.snooze, qint64(0));
    // Every relevant line is done, the mail line included; Bob's own copy keeps his.
    QCOMPARE(stored.lostreason, lines("A:OK|mail:OK|B:W"));

    ran.clear();
    QVERIFY(refresh().empty());
    QVERIFY(ran.isEmpty());
}

void TestDue::recurringRunsOncePerOccurrence() {
    f->inst.clock().set(at("2026-03-10 09:00:10"));
    ReminderRow r = f->oneTime("Anna", at("2026-03-10 09:00:00"), lines("A:W"));
    r.recurrence = f->words.rec.units[1];
    r.starttime = at("2026-03-10 08:00:00");
    r.runexe = QStringLiteral("backup-now");
    const qint64 id = f->add(r);
    for (int i = 0; i < 3; ++i) {
        refresh();
        f->inst.clock().advance(60);
    }
    QCOMPARE(ran, QStringList({"backup-now"}));
    QCOMPARE(f->row(id).nexttime, at("2026-03-10 10:00:00"));
    QCOMPARE(f->row(id).lostreason, lines("A:W"));
    f->inst.clock().set(at("2026-03-10 10:00:00"));
    refresh();
    refresh();
    QCOMPARE(ran, QStringList({"backup-now", "backup-now"}));
}

void TestDue::subEventOfAnotherCreatorRunsNothing() {
    f->inst.clock().set(at("2026-03-10 10:01:00"));
    ReminderRow parent = f->oneTime("Anna", at("2026-03-10 10:00:00"), lines("A:W|B:W"));
    parent.runexe = QStringLiteral("rm-old-files");
    const qint64 pid = f->add(parent);
    ReminderRow sub = parent;
    sub.parentid = pid;
    sub.user = QStringLiteral("Bob");
    sub.lostreason = lines("B:W");
    const qint64 sid = f->add(sub);

    const auto bobs = refresh("bob");
    QCOMPARE(bobs.size(), std::size_t(1));
    QCOMPARE(bobs[0].rmdid, sid);
    QVERIFY(!bobs[0].FileWasRan);
    QVERIFY(ran.isEmpty());
    QCOMPARE(f->row(sid).lostreason, lines("B:W"));

    const auto annas = refresh("Anna");
    QCOMPARE(annas.size(), std::size_t(1));
    QCOMPARE(ran, QStringList({"rm-old-files"}));
    QCOMPARE(f->row(pid).lostreason, lines("A:OK|B:W"));
}

void TestDue::failingEntryStillCompletes() {
    // The main window's run tells the user of a failure; the other entries still run.
    struct FailsFirst : Launcher {
        QStringList tried;
        bool openDocument(const QString& t) override { return (tried << t).size() > 1; }
        bool runCommand(const QString& c, bool) override { return (tried << c).size() > 1; }
        bool startProgram(const QString& p, const QStringList&) override {
            return (tried << p).size() > 1;
        }
    } launcher;
    AppContext& ctx = f->inst.ctx();
    ctx.launcher = &launcher;
    f->inst.clock().set(at("2026-03-10 10:01:00"));
    ReminderRow r = f->oneTime("Anna", at("2026-03-10 10:00:00"), lines("A:W"));
    r.runexe = QStringLiteral("first,second");
    const qint64 id = f->add(r);
    _vRefreshAlarm(f->db(), f->words, "Anna", f->now(),
                   [&](const QString& e) { ormbel::_vRunFile(ctx, e, 1); });
    QCOMPARE(launcher.tried, QStringList({"first", "second"}));
    QCOMPARE(f->inst.prompter().messages().size(), qsizetype(1));
    QCOMPARE(f->inst.prompter().lastText(), ctx.w("gCanNotOpen"));
    QVERIFY(f->row(id).finished);
}

QTEST_GUILESS_MAIN(TestDue)
#include "tst_due.moc"
