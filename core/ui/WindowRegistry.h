#pragma once
// Finds and closes the program's top-level windows by their window name (objectName), compared
// without regard to case. Two windows may share a name (frmErrorDetail): every match counts.
// A window exists from its creation until it is released (closed for good); a hidden window
// still exists.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace ormbel::WindowRegistry {

QList<QWidget*> findAll(const QString& name);
// The first visible-or-hidden live window of that name, or nullptr.
QWidget* find(const QString& name);
bool exists(const QString& name);
// Marks a window as gone for good and deletes it once control returns to the event loop; a
// window calls this from its accepted close so that it stops counting at once.
void release(QWidget* window);
// Closes every window of each name (their close handlers run); returns how many were closed.
int close(const QStringList& names);

} // namespace ormbel::WindowRegistry
