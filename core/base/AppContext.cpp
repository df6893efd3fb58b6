/*
 * Builds the Database on demand; closeDb() destroys it, ending earlier references, and a later
 * db() builds another.
 */
#include "core/base/AppContext.h"

#include "core/storage/Database.h"

namespace ormbel {

AppContext::AppContext() = default;
AppContext::~AppContext() = default;

Database& AppContext::db() {
    if (!mDb)
        mDb = std::make_unique<Database>(paths.database());
    return *mDb;
}

void AppContext::closeDb() { mDb.reset(); }

} // namespace ormbel
