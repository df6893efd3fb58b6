#include "core/controls/cboeventtype.h"

#include "core/base/AppContext.h"
#include "core/base/GuardedBlock.h"
#include "core/base/Names.h"
#include "core/storage/Database.h"

#include <QLineEdit>
#include <memory>

namespace ormbel {
namespace {
std::unique_ptr<QStringListModel>& sharedList() {
    static std::unique_ptr<QStringListModel> list;
    return list;
}

int findRow(const QStringList& rows, const QString& text) {
    for (int i = 0; i < rows.size(); ++i)
        if (sameName(rows[i], text))
            return i;
    return -1;
}
} // namespace

QString properCase(const QString& text) {
    QString out = text.toLower();
    bool start = true;
    for (QChar& ch : out) {
        if (ch == QLatin1Char(' ')) {
            start = true;
        } else if (start) {
            ch = ch.toUpper();
            start = false;
        }
    }
    return out;
}

QStringList EventTypeList::build(AppContext& ctx, const QString& user) {
    QStringList rows;
    for (const auto& r : ctx.db().rows(QStringLiteral("SELECT DISTINCT eventtype FROM reminder "
                                                      "WHERE norm(user) = ? ORDER BY eventtype"),
                                       {normName(user)})) {
        const QString t = trimBlanks(r.value(QStringLiteral("eventtype")).toString());
        if (!rows.contains(t))
            rows << t;
    }
    for (const char* w : {"gAlarm", "gBirthday", "gAnniversary"}) {
        const QString word = ctx.w(QLatin1String(w));
        if (findRow(rows, word) < 0)
            rows << word;
    }
    if (!rows.contains(QString()))
        rows << QString();
    return rows;
}

QStringListModel* EventTypeList::ensure(AppContext& ctx, const QString& user) {
    auto& list = sharedList();
    if (!list) {
        list = std::make_unique<QStringListModel>();
        guarded(
            ctx, [&] { list->setStringList(build(ctx, user)); },
            QStringLiteral("cboeventtype.Init"));
    }
    return list.get();
}

QStringListModel* EventTypeList::shared() {
    return sharedList().get();
}
void EventTypeList::reset() {
    sharedList().reset();
}

cboeventtype::cboeventtype(AppContext& ctx, const QString& user, QWidget* parent)
    : basecbo(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setModel(EventTypeList::ensure(ctx, user));
    connect(lineEdit(), &QLineEdit::editingFinished, this, &cboeventtype::validateTyped);
}

void cboeventtype::validateTyped() {
    auto* list = qobject_cast<QStringListModel*>(model());
    const QString typed = currentText();
    if (!list || (currentIndex() >= 0 && itemText(currentIndex()) == typed))
        return;
    int row = findRow(list->stringList(), typed);
    if (row < 0) {
        // Appended in place: resetting the shared list would clear every other type box.
        row = list->rowCount();
        list->insertRows(row, 1);
        list->setData(list->index(row), properCase(trimBlanks(typed)));
    }
    setCurrentIndex(row);
    setEditText(list->index(row).data().toString());
}

void cboeventtype::focusOutEvent(QFocusEvent* event) {
    validateTyped();
    basecbo::focusOutEvent(event);
}

} // namespace ormbel
