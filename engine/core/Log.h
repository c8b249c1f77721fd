#pragma once
#include <string>
#include <string_view>

namespace engine {

// Diagnostic log: stderr and, once OpenFile is called, a file in the data
// folder. Never shown to the player.
class Log {
public:
    enum class Level { Info, Warning, Error };
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(Level level, std::string_view message);
    static void OpenFile(const std::string& path);
    static void CloseFile();
    // Lines below this level go to the file only (default: warnings and up).
    static void SetConsoleLevel(Level level);
    // Tests silence stderr and read the recent lines instead.
    static void SetQuiet(bool quiet);
    static const std::string& LastLines();
    static void ClearLastLines();
};

}  // namespace engine
