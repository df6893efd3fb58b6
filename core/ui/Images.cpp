/*
 * Turns a picture name into a file path, loads that as an icon and renders it at a size, each step
 * passing a miss on as an empty or null result.
 */
#include "core/ui/Images.h"

#include "core/storage/Paths.h"

#include <QFileInfo>

namespace ormbel::Images {

QString file(const Paths& paths, const QString& name) {
    const QString stem = QDir(paths.imagesDir()).filePath(name.toLower());
    // The order matters: .svg wins when both files exist.
    for (const char* ext : {".svg", ".png"}) {
        const QString f = stem + QLatin1String(ext);
        if (QFileInfo::exists(f))
            return f;
    }
    return {};
}

QIcon icon(const Paths& paths, const QString& name) {
    const QString f = file(paths, name);
    return f.isEmpty() ? QIcon() : QIcon(f);
}

QPixmap pixmap(const Paths& paths, const QString& name, const QSize& size) {
    const QIcon i = icon(paths, name);
    return i.isNull() ? QPixmap() : i.pixmap(size);
}

} // namespace ormbel::Images
