#pragma once
// A fresh installation in a temporary folder, with a context of fakes around it: a fixed clock,
// a scripted prompter, a launcher that records, silent sound. Built by the same routine as a
// real installation.
#include "core/base/AppContext.h"
#include "core/base/ScriptedPrompter.h"
#include "core/platform/Launcher.h"
#include "core/platform/Sound.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace ormbel::testing {

class RecordingLauncher : public Launcher {
public:
    QStringList documents, commands, programs;
    bool openDocument(const QString& target) override {
        documents << target;
        return true;
    }
    bool runCommand(const QString& commandLine, bool) override {
        commands << commandLine;
        return true;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override {
        programs << (QStringList{program} + arguments).join(QLatin1Char(' '));
        return true;
    }
};

class TestInstallation {
public:
    // Lays out the installation and loads the English words into the context.
    explicit TestInstallation(const QString& language = QStringLiteral("english"));

    AppContext& ctx() { return mCtx; }
    Database& db() { return mCtx.db(); }
    FixedClock& clock() { return mClock; }
    ScriptedPrompter& prompter() { return mPrompter; }
    RecordingLauncher& launcher() { return mLauncher; }
    SilentSound& sound() { return mSound; }
    const QString& home() const { return mHome; }

    // Adds a program user with a password in the current stored form; returns its passid.
    qint64 addUser(const QString& user, const QString& password = {},
                   const QString& realname = {});

private:
    QTemporaryDir mDir;
    QString mHome;
    FixedClock mClock;
    ScriptedPrompter mPrompter;
    RecordingLauncher mLauncher;
    SilentSound mSound;
    AppContext mCtx;
};

} // namespace ormbel::testing
