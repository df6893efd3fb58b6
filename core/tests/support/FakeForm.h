/*
 * Stands in for the main window by overriding its virtual methods with ones that write to public
 * fields. Most calls go into one list of names, while edits, notes, modal windows and the end of
 * the event loop have fields of their own. Tests set the flags first, to steer what the overrides
 * answer, and read the records afterwards.
 */
#pragma once
// A main window whose later-subsystem methods and modal windows only count their calls.
#include "core/windows/OrmbelForm.h"

#include <QMap>
#include <QStringList>

namespace ormbel::testing {

class FakeForm : public OrmbelForm {
public:
    using OrmbelForm::OrmbelForm;

    QStringList calls;
    bool editorIsOpen = false;
    bool refuseEdit = false;
    bool optionsChanged = false;
    int unlockOpened = 0;
    int aboutOpened = 0;
    int loopEnded = 0;
    QList<qint64> edited;
    QStringList shownNotes;

    // Matches the whole entry, so a started file is counted as "run:" followed by its name.
    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }

    void _vAddEvent() override { calls << QStringLiteral("_vAddEvent"); }
    void _vAddEventQuick() override { calls << QStringLiteral("_vAddEventQuick"); }
    void _vShowNotificationWindow() override {
        calls << QStringLiteral("_vShowNotificationWindow");
    }
    // Records the id before answering, so a refused edit appears in the list too.
    bool _vAlarmClickEdit(qint64 rmdid, const QDate&) override {
        edited << rmdid;
        return !refuseEdit;
    }
    bool _lOptionChanged() override { return optionsChanged; }
    void _vOptionApply() override { calls << QStringLiteral("_vOptionApply"); }
    void _vSaveNote() override { calls << QStringLiteral("_vSaveNote"); }
    void _vShowNote(const QString& note) override { shownNotes << note; }
    void _vCheckForUpdate() override { calls << QStringLiteral("_vCheckForUpdate"); }
    void _vResumeUpdate() override { calls << QStringLiteral("_vResumeUpdate"); }
    void _vRunFile(const QString& file, int) override { calls << QStringLiteral("run:") + file; }
    void tmrBackupTimer() override { calls << QStringLiteral("tmrBackup"); }
    bool editorOpen() const override { return editorIsOpen; }
    void openUnlockWindow() override { ++unlockOpened; }
    void openAboutBox() override { ++aboutOpened; }

protected:
    // Counts the request without calling the base method, so the test's own event loop keeps
    // running.
    void endEventLoop() override { ++loopEnded; }
};

} // namespace ormbel::testing
