// The program's entry: runs the start-up routine and ends when it returns.
#include "core/startup/OrmbelMain.h"

int main(int argc, char** argv) {
    return ormbel::testormbelmain(argc, argv, ormbel::createMainWindow);
}
