#pragma once

#include <functional>

namespace engine::web {

// The data folder lives in the page's memory and is mirrored to IndexedDB
// (emscripten's IDBFS, mounted and loaded by the page before main). Flush
// copies what changed to IndexedDB; flushes asked for while one runs are
// folded into one more run after it, so nothing committed is left behind.
class PersistentStorage {
public:
    // Every SQLite connection opened afterwards asks for a flush once each of
    // its transactions has committed.
    static void FlushAfterEachCommit();
    // From any thread; the page marks the change at once and copies on its
    // next turn, after the caller's current work.
    static void Flush();
    // Runs fn on the main thread (at the start of a frame) once a copy that
    // began after this call has reached IndexedDB: what the files hold now is
    // then kept even if the tab is killed. Never without the browser's storage.
    static void WhenStored(std::function<void()> fn);
};

}  // namespace engine::web
