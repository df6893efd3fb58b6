#pragma once
// Cell controls of basegrid columns, by class name: the picture buttons (cmdgridbtn kinds, the
// repeat marker), the check boxes (chkingrid toggles its field, chkcldfinished leaves the change
// to its click rule) and the memo editor gridedt.
#include <QStyledItemDelegate>

namespace ormbel {

class basegrid;

namespace CellDelegates {
// The picture file of a picture-button class, empty for other classes.
QString pictureOf(const QString& controlClass);
// A new delegate for the class, owned by grid; nullptr when the class is unknown.
QStyledItemDelegate* create(const QString& controlClass, basegrid* grid);
QStringList classes();
} // namespace CellDelegates

} // namespace ormbel
