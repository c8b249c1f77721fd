#include "engine/platform/web/PersistentStorage.h"

#include <emscripten/em_asm.h>
#include <sqlite3.h>

namespace engine::web {
namespace {

// Runs just before the commit finishes: the flush it asks for starts after
// the statement has returned, when the files hold the committed state.
int OnCommit(void*) {
    PersistentStorage::Flush();
    return 0;
}

int Register(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, OnCommit, nullptr);
    return SQLITE_OK;
}

}  // namespace

void PersistentStorage::FlushAfterEachCommit() {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(Register));
}

void PersistentStorage::Flush() {
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.zorvicFlushStorage) Module.zorvicFlushStorage();
    });
}

}  // namespace engine::web
