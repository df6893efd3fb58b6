#include "core/startup/OrmbelMain.h"

#include <QApplication>

namespace ormbel {

int testormbelmain(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}

} // namespace ormbel
