#pragma once
#include <optional>
#include <string>

namespace zorvic {

struct WriteFileParameters {
    std::string text;
    std::string path;
    WriteFileParameters(std::string t, std::string filePath) : text(std::move(t)), path(std::move(filePath)) {}
};

// The cache-file writer and reader.
class FileUtils {
public:
    // Writes through a temporary file and a rename, so a failed write never
    // leaves a torn cache. The text is kept as UTF-8. False on failure.
    static bool WriteToFile(const WriteFileParameters& parameters);
    // Runs WriteToFile on a short-lived background thread.
    static void WriteToFileInBackground(WriteFileParameters parameters);
    // Waits for the background writes started so far (tests, shutdown).
    static void WaitForWrites();
    // None when the file is missing or empty.
    static std::optional<std::string> GetStoredFileText(const std::string& path);
};

}  // namespace zorvic
