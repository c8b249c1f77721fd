#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace sdk {

// An append-only log of JSON records, one per line, in the data folder.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::string fileName) : fileName_(std::move(fileName)) {}

    // Full path, resolved against the data folder in force now.
    std::string Path() const;
    // False (with a warning) when the line could not be written.
    bool Append(const nlohmann::ordered_json& record) const;

private:
    std::string fileName_;
};

}  // namespace sdk
