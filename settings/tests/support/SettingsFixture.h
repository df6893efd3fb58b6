#pragma once
// A fresh installation with a signed-in user and a start-with-system entry that tests set.
#include "core/base/SignInState.h"
#include "core/platform/Autostart.h"
#include "core/testing/TestInstallation.h"

#include <QVariantMap>

namespace ormbel::testing {

class FakeAutostart : public Autostart {
public:
    QString entry; // null = nothing registered
    QString read() const override { return entry; }
    bool write(const QString& program) override {
        entry = program;
        return true;
    }
    bool remove() override {
        entry = QString();
        return true;
    }
};

class SettingsFixture {
public:
    explicit SettingsFixture(const QString& user = QStringLiteral("Ann"));

    AppContext& ctx() { return mInst.ctx(); }
    Database& db() { return mInst.db(); }
    TestInstallation& inst() { return mInst; }
    SignInState state;
    FakeAutostart autostart;

    // The single stored row of a table selected by a WHERE clause of the test's own making.
    QVariantMap row(const QString& table, const QString& where, const QVariantList& binds = {});
    // The template option row.
    QVariantMap factory();
    void setFactory(const QVariantMap& values);

private:
    TestInstallation mInst;
};

} // namespace ormbel::testing
