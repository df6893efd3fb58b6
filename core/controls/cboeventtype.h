#pragma once
// The event-type combo box. All of them share one list, csrEventType, built once per run from the
// signed-in user's stored types plus the three built-in ones; a typed new type joins the list (it
// reaches the reminder table only when an event is saved with it).
#include "core/controls/BaseControls.h"

#include <QStringListModel>

namespace ormbel {

struct AppContext;

class EventTypeList {
public:
    // The shared list, built on first use. Runs guarded: a failure leaves an empty list.
    static QStringListModel* ensure(AppContext& ctx, const QString& user);
    static QStringListModel* shared();
    // Drops the list (a new run, or a test).
    static void reset();
    // The rows for a user: distinct stored types ascending, then gAlarm, gBirthday and
    // gAnniversary when missing, then one empty row when none is empty.
    static QStringList build(AppContext& ctx, const QString& user);
};

// "team meeting" → "Team Meeting".
QString properCase(const QString& text);

class cboeventtype : public basecbo {
    Q_OBJECT
public:
    cboeventtype(AppContext& ctx, const QString& user, QWidget* parent = nullptr);
    // The check on leaving: a typed text matching a row (trimmed, without regard to case) takes
    // that row; another text joins the list in proper case.
    void validateTyped();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace ormbel
