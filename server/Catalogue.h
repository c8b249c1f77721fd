#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zorvic::server {

// The word lists of the shipped level catalogue, from which tournaments are
// made, and the raw catalogue text served to the level manager.
class Catalogue {
public:
    // Throws std::runtime_error when the file cannot be read or holds no lists.
    static Catalogue Load(const std::string& path);

    // The list with that id; none when there is none.
    std::optional<nlohmann::ordered_json> Find(const std::string& id) const;
    // Lists of one language, most answers first, then by id.
    std::vector<nlohmann::ordered_json> ListsOf(const std::string& language) const;
    // Languages of the lists, in code order.
    std::vector<std::string> Languages() const;
    // Two-letter codes the catalogue is downloaded under: every language of
    // its lists and of its levels' list keys ("pt-BR" gives "pt").
    std::vector<std::string> DownloadCodes() const;
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    std::vector<nlohmann::ordered_json> lists_;
    std::vector<std::string> codes_;
};

}  // namespace zorvic::server
