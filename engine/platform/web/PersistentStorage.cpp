#include "engine/platform/web/PersistentStorage.h"

#include <emscripten/em_asm.h>
#include <emscripten/emscripten.h>
#include <sqlite3.h>

#include <cstdint>
#include <map>

#include "engine/core/MainThread.h"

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

namespace {
std::map<uint32_t, std::function<void()>>& Waiting() {
    static std::map<uint32_t, std::function<void()>> waiting;
    return waiting;
}
}  // namespace

void PersistentStorage::WhenStored(std::function<void()> fn) {
    static uint32_t next = 0;
    const uint32_t ticket = ++next;
    Waiting()[ticket] = std::move(fn);
    MAIN_THREAD_ASYNC_EM_ASM(
        {
            if (Module.zorvicWhenStored) Module.zorvicWhenStored($0);
        },
        ticket);
}

void PersistentStorage::Flush() {
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.zorvicFlushStorage) Module.zorvicFlushStorage();
    });
}

}  // namespace engine::web

// The page: the copy holding this ticket's files is in IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE void zorvic_stored(uint32_t ticket) {
    auto& waiting = engine::web::Waiting();
    const auto found = waiting.find(ticket);
    if (found == waiting.end()) return;
    engine::MainThread::Post(std::move(found->second));
    waiting.erase(found);
}
