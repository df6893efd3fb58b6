/*
 * Turns a click on a grid cell control into a change of the row's fields or a call to the window
 * around the grid. The control's class name selects the rule. Marking rules write to the cursor
 * first and then test all rows: when every row is dealt with the window is asked to close,
 * otherwise the grid is reloaded on the same row. The other rules hand over to the host for
 * snoozing, details, status or editing and leave the row's fields alone here.
 */
#include "core/controls/CellButtons.h"

#include "core/base/AppContext.h"
#include "core/base/DateTime.h"
#include "core/base/Names.h"
#include "core/base/Prompter.h"
#include "core/base/SignInState.h"
#include "core/controls/basegrid.h"
#include "core/windows/OrmbelForm.h"

#include <QCursor>

namespace ormbel::CellButtons {
namespace {

QVariant valueOf(const GridSource& c, int row, const char* field) {
    return c.value(row, c.fieldIndex(QLatin1String(field)));
}

QString text(const GridSource& c, int row, const char* field) {
    return valueOf(c, row, field).toString();
}

// Accepts a date-time value, storage text or, failing that, readable text. Milliseconds are cut
// off, so 08:30:00.750 counts as 30600 seconds and times compare by whole seconds.
DateTime timeOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return DateTime::fromDate(v.toDateTime().date(),
                                  v.toDateTime().time().msecsSinceStartOfDay() / 1000);
    const QString s = v.toString();
    const DateTime t = DateTime::fromStorage(s);
    return t.isValid() ? t : DateTime::fromText(s);
}

// Each check may stop the rule with the pop-up still open; closing is the last step, reached only
// once the main window has taken the event over.
void editRule(basegrid& grid, CellButtonHost& host, int row) {
    GridSource& c = *grid.recordSource();
    const qint64 rmdid = valueOf(c, row, "Rmdid").toLongLong();
    // Id 0 means there is no event to edit, so the click is ignored without a message.
    if (rmdid == 0)
        return;
    OrmbelForm* form = host.mainForm();
    if (!form)
        return;
    AppContext& ctx = grid.context();
    // Only the user named in the row may edit it. This is tested before the main window is asked
    // to do anything.
    if (!sameName(text(c, row, "ctluser"), form->state().gcUserName)) {
        ctx.prompter->message(ctx.w(QStringLiteral("gAttention")),
                              ctx.w(QStringLiteral("gNoPowerToEdit")), BoxIcon::Information);
        return;
    }
    if (!form->IconDblClickEvent())
        return;
    if (!form->_vAlarmClickEdit(rmdid))
        return; // refused: the editor holds unsaved work, the pop-up stays
    form->_nBeforeEditRmdPage = 1;
    host.clickCloseShape();
}

} // namespace

void flipLogical(GridSource& cursor, int row, const QString& field) {
    const int f = cursor.fieldIndex(field);
    // An empty value reads as false, so the first flip sets it to true.
    cursor.setValue(row, f, !cursor.value(row, f).toBool());
}

bool ruleAClose(const GridSource& cursor) {
    const int done = cursor.fieldIndex(QStringLiteral("finished"));
    const int del = cursor.fieldIndex(QStringLiteral("IsDeleted"));
    // One open row is enough to keep the window; a cursor without rows passes.
    for (int r = 0; r < cursor.rowCount(); ++r)
        if (!cursor.value(r, done).toBool() && !cursor.value(r, del).toBool())
            return false;
    return true;
}

void toggleAction(GridSource& cursor, int row, const QString& word) {
    const int f = cursor.fieldIndex(QStringLiteral("action"));
    // Holding another word is not a match, so clicking cancel on a row marked retry switches it
    // directly, and a second click on cancel empties it.
    const bool holds = sameName(cursor.value(row, f).toString(), word);
    cursor.setValue(row, f, holds ? QString() : trimBlanks(word));
}

bool ruleBClose(const GridSource& cursor) {
    const int f = cursor.fieldIndex(QStringLiteral("action"));
    // A field of blanks counts as empty. As in rule A, no rows means the window may close.
    for (int r = 0; r < cursor.rowCount(); ++r)
        if (trimBlanks(cursor.value(r, f).toString()).isEmpty())
            return false;
    return true;
}

bool finishedTickApplies(const GridSource& cursor, int row, const QDate& today) {
    if (trimBlanks(text(cursor, row, "Recurrence")).isEmpty())
        return true;
    const DateTime when = timeOf(valueOf(cursor, row, "cldtime"));
    const DateTime pending = timeOf(valueOf(cursor, row, "OldTime"));
    // For a recurring row at 3 May 09:00 with OldTime 4 May 09:00, the tick works only while today
    // is 3 May. The validity test keeps an unreadable time from matching by date.
    return when == pending || (when.isValid() && when.date() == today);
}

void click(basegrid& grid, const QString& kind, int row) {
    // A cross-cast: the window's class inherits both the widget and the host interface. Without a
    // host, a cursor or a row in range, nothing is touched.
    auto* host = dynamic_cast<CellButtonHost*>(grid.window());
    GridSource* cursor = grid.recordSource();
    if (!host || !cursor || row < 0 || row >= cursor->rowCount())
        return;
    AppContext& ctx = grid.context();
    // Read before any rule runs, so that windows opened below appear where the click happened.
    const QPoint pos = QCursor::pos();
    // After a mark: the pop-up closes when its rule says so, else the row stays current.
    const auto closeOrBackToRow = [&](bool close) {
        if (close) {
            host->clickCloseShape();
            return;
        }
        // The row is made current before the reload, which resets the views. After a close request
        // neither is done.
        cursor->setCurrentRow(row);
        grid.cursorModel()->reload();
    };
    const auto actionRule = [&](const char* word) {
        // The stored action is the word in the current language, so the toggle compares it with
        // that same translated text.
        toggleAction(*cursor, row, ctx.w(QLatin1String(word)));
        closeOrBackToRow(ruleBClose(*cursor));
    };
    const qint64 rmdid = valueOf(*cursor, row, "Rmdid").toLongLong();

    if (kind == QLatin1String("cmdisok") || kind == QLatin1String("cmdalarmdelete")) {
        // Both marks share closing rule A, which accepts either one on a row. Clicking again takes
        // the mark back and can leave the row open.
        flipLogical(*cursor, row,
                    kind == QLatin1String("cmdisok") ? QStringLiteral("finished")
                                                     : QStringLiteral("IsDeleted"));
        closeOrBackToRow(ruleAClose(*cursor));
    } else if (kind == QLatin1String("cmdalarmedit") || kind == QLatin1String("cmdcldedit")) {
        editRule(grid, *host, row);
    } else if (kind == QLatin1String("cmdalarmsnooze") || kind == QLatin1String("cmdhissnooze")) {
        host->openSnooze(pos.y(), pos.x(), rmdid);
    } else if (kind == QLatin1String("cmdalarmmaildetail")) {
        host->openErrorDetail(pos.y(), pos.x());
    } else if (kind == QLatin1String("cmdalarmmailretry")) {
        actionRule("gRemindRetry");
    } else if (kind == QLatin1String("cmdalarmmailcancel") ||
               kind == QLatin1String("cmdhiscancel")) {
        actionRule("gRemindCancel");
    } else if (kind == QLatin1String("cmdhissendnow")) {
        actionRule("gSendNow");
    } else if (kind == QLatin1String("cmdhisstatus")) {
        host->openEventStatus(grid, pos.y(), pos.x());
    } else if (kind == QLatin1String("chkcldfinished")) {
        // A tick that does not apply is dropped silently. The field itself is not written here;
        // the host does the follow-up.
        if (finishedTickApplies(*cursor, row, host->today()))
            host->remindEverybody(grid);
    }
}

} // namespace ormbel::CellButtons
