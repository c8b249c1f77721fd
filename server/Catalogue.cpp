/*
 * Reads the level catalogue once and keeps its raw text, its well-formed word lists and the
 * two-letter codes found in it. Load fills all three and returns the finished object; the lookups
 * below only read them and return copies. Malformed lists and levels are skipped, but an
 * unreadable file, a missing "lists" array or the lack of a usable list throws.
 */
#include "server/Catalogue.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace zorvic::server {
namespace {

// Checks what later code reads without testing: four string members and a non-empty array of
// strings.
bool IsList(const nlohmann::ordered_json& list) {
    if (!list.is_object()) return false;
    for (const char* member : {"id", "language", "title", "titleShort"})
        if (!list.contains(member) || !list[member].is_string()) return false;
    if (!list.contains("answers") || !list["answers"].is_array() || list["answers"].empty()) return false;
    return std::all_of(list["answers"].begin(), list["answers"].end(), [](const auto& a) { return a.is_string(); });
}

// Without a dash, find gives npos and the whole code is kept, so "EN" gives "en".
std::string TwoLetters(const std::string& code) {
    std::string out = code.substr(0, code.find('-'));
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

Catalogue Catalogue::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the level catalogue " + path);
    std::stringstream text;
    text << in.rdbuf();
    Catalogue catalogue;
    catalogue.text_ = text.str();
    // With exceptions off, broken JSON gives a discarded value, which fails the is_object test
    // below.
    const auto json = nlohmann::ordered_json::parse(catalogue.text_, nullptr, false);
    if (!json.is_object() || !json.contains("lists") || !json["lists"].is_array())
        throw std::runtime_error("level catalogue " + path + " has no \"lists\" array");
    std::set<std::string> codes;
    for (const auto& list : json["lists"]) {
        if (!IsList(list)) continue;
        nlohmann::ordered_json kept;
        // Other members are dropped, and ordered_json keeps this member order when a list is
        // written out.
        for (const char* member : {"answers", "id", "language", "title", "titleShort"}) kept[member] = list[member];
        catalogue.lists_.push_back(std::move(kept));
        codes.insert(TwoLetters(list["language"].get<std::string>()));
    }
    if (json.contains("levels") && json["levels"].is_array()) {
        for (const auto& group : json["levels"]) {
            if (!group.is_object() || !group.contains("levels") || !group["levels"].is_array()) continue;
            for (const auto& level : group["levels"])
                if (level.is_object() && level.contains("lists") && level["lists"].is_object())
                    for (const auto& [code, id] : level["lists"].items()) codes.insert(TwoLetters(code));
        }
    }
    if (catalogue.lists_.empty()) throw std::runtime_error("level catalogue " + path + " holds no word list");
    // The set has already sorted the codes and removed duplicates; a three-letter code such as
    // "fil" is left out here.
    for (const std::string& code : codes)
        if (code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
            std::isalpha(static_cast<unsigned char>(code[1])))
            catalogue.codes_.push_back(code);
    return catalogue;
}

std::optional<nlohmann::ordered_json> Catalogue::Find(const std::string& id) const {
    for (const auto& list : lists_)
        if (list["id"] == id) return list;
    return std::nullopt;
}

std::vector<nlohmann::ordered_json> Catalogue::ListsOf(const std::string& language) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& list : lists_)
        if (list["language"] == language) out.push_back(list);
    // The id breaks ties, so the order does not depend on the file as long as ids differ.
    // GameService::AutoSpec picks by index and needs the same order at each call.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        if (a["answers"].size() != b["answers"].size()) return a["answers"].size() > b["answers"].size();
        return a["id"].template get<std::string>() < b["id"].template get<std::string>();
    });
    return out;
}

std::vector<std::string> Catalogue::Languages() const {
    std::set<std::string> languages;
    for (const auto& list : lists_) languages.insert(list["language"].get<std::string>());
    return {languages.begin(), languages.end()};
}

std::vector<std::string> Catalogue::DownloadCodes() const { return codes_; }

}  // namespace zorvic::server
