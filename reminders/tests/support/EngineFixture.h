#pragma once
// A fresh installation with the English words taken for the engine, and small builders for
// rows and status lines.
#include "core/testing/TestInstallation.h"
#include "reminders/engine/ReminderRow.h"
#include "reminders/engine/ReminderWords.h"

namespace ormbel::reminders::testing {

DateTime at(const QString& storage);

struct EngineFixture {
    explicit EngineFixture(const QString& language = QStringLiteral("english"));

    ormbel::testing::TestInstallation inst;
    ReminderWords words;

    Database& db() { return inst.db(); }
    DateTime now() { return inst.clock().now(); }

    // "- Ormbel User,NAME, : STATUS" CR LF.
    QString userLine(const QString& name, const QString& status) const;
    // "- E-mail,NAME,ADDRESS : STATUS" CR LF.
    QString mailLine(const QString& name, const QString& address, const QString& status) const;
    // Status lines from a short spec: "A:W|mail:OK|B:R" — A = Anna, B = Bob (program users),
    // mail = Dora's e-mail line; W, R, OK and anything else for cancel.
    QString lines(const QString& spec) const;

    // A one-time row of `user` at `next`, created by that user, with the given lines.
    ReminderRow oneTime(const QString& user, const DateTime& next, const QString& lines) const;
    qint64 add(const ReminderRow& row);
    ReminderRow row(qint64 rmdid);

    // Every row of reminder and contact as text, to show that a failed change wrote nothing.
    QString dump();
};

} // namespace ormbel::reminders::testing
