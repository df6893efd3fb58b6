#pragma once
// The program's pictures, read from the installation's images folder by their lower-case names
// ("imgormbelxp" finds images/imgormbelxp.svg or .png). A missing picture gives a null icon, so a
// damaged installation still runs.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace ormbel {

struct Paths;

namespace Images {

QString file(const Paths& paths, const QString& name);
QIcon icon(const Paths& paths, const QString& name);
QPixmap pixmap(const Paths& paths, const QString& name, const QSize& size);

} // namespace Images
} // namespace ormbel
