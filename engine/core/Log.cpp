/*
 * Sends each message through Write, which adds it to up to three places: stderr, an open log file
 * and an in-memory text of recent lines. The level and quiet settings filter stderr only.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
// Not recursive: code that holds it must not call Write or another function here that locks.
std::mutex gMutex;
FILE* gFile = nullptr;
bool gQuiet = false;
Log::Level gConsoleLevel = Log::Level::Warning;
std::string gRecent;
constexpr size_t kRecentMax = 64 * 1024;

const char* Prefix(Log::Level level) {
    switch (level) {
        case Log::Level::Info: return "I";
        case Log::Level::Warning: return "W";
        case Log::Level::Error: return "E";
    }
    return "?";
}
}  // namespace

void Log::Info(std::string_view m) { Write(Level::Info, m); }
void Log::Warning(std::string_view m) { Write(Level::Warning, m); }
void Log::Error(std::string_view m) { Write(Level::Error, m); }

void Log::Write(Level level, std::string_view message) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gQuiet && level >= gConsoleLevel) std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), (int)message.size(), message.data());
    if (gFile) {
        std::fprintf(gFile, "[%s] %.*s\n", Prefix(level), (int)message.size(), message.data());
        // Flushed per line so that the text has left the stdio buffer if the program crashes next.
        std::fflush(gFile);
    }
    // Checked before appending, so the text can pass the limit by one message. At 70000 bytes the
    // oldest 35000 go, and the cut may fall inside a line.
    if (gRecent.size() > kRecentMax) gRecent.erase(0, gRecent.size() / 2);
    gRecent.append(message);
    gRecent.push_back('\n');
}

void Log::SetConsoleLevel(Level level) {
    std::lock_guard<std::mutex> lock(gMutex);
    gConsoleLevel = level;
}

void Log::OpenFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gFile) std::fclose(gFile);
    // When the open fails gFile is null and Write skips the file.
    gFile = std::fopen(path.c_str(), "a");
}

void Log::CloseFile() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
}

void Log::SetQuiet(bool quiet) { gQuiet = quiet; }
const std::string& Log::LastLines() { return gRecent; }
void Log::ClearLastLines() {
    std::lock_guard<std::mutex> lock(gMutex);
    gRecent.clear();
}

}  // namespace engine
