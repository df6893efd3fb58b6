#include "core/ui/WindowRegistry.h"

#include <QApplication>
#include <QPointer>

namespace ormbel::WindowRegistry {
namespace {
const char* const kReleased = "ormbelReleased";

// A window closed for good whose deletion is still pending no longer counts.
bool isReleased(const QWidget* w) {
    return w->property(kReleased).toBool();
}
} // namespace

void release(QWidget* window) {
    if (!window || window->property(kReleased).toBool())
        return;
    window->setProperty(kReleased, true);
    window->hide();
    window->deleteLater();
}

QList<QWidget*> findAll(const QString& name) {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0 && !isReleased(w))
            out.append(w);
    }
    return out;
}

QWidget* find(const QString& name) {
    const auto all = findAll(name);
    return all.isEmpty() ? nullptr : all.first();
}

bool exists(const QString& name) {
    return find(name) != nullptr;
}

int close(const QStringList& names) {
    int closed = 0;
    for (const QString& name : names) {
        for (QWidget* w : findAll(name)) {
            QPointer<QWidget> guard(w);
            if (w->close()) {
                ++closed;
                // A window that took care of its own end has dropped its name; any other one is
                // deleted here so that closing by name never leaks it.
                if (guard && guard->objectName().compare(name, Qt::CaseInsensitive) == 0 &&
                    !guard->testAttribute(Qt::WA_DeleteOnClose))
                    release(guard);
                else if (guard)
                    guard->setProperty(kReleased, true);
            }
        }
    }
    return closed;
}

} // namespace ormbel::WindowRegistry
