/*
 * Compares two sets of dotted key names, those in the English document and those in the first
 * cells of a Markdown table, and reports each key found in just one of them. Validate gathers both
 * sets before comparing, so neither row order nor a repeated row matters.
 */
#include "KeyListValidator.h"

#include <fstream>
#include <set>

namespace zorvic::validation {

namespace {

// Nested names are joined with dots, so {"menu": {"play": "Play"}} yields "menu.play". An empty
// object adds no key, while an array counts as one.
void Flatten(const nlohmann::ordered_json& object, const std::string& prefix, std::set<std::string>& keys) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (it.value().is_object()) {
      Flatten(it.value(), key, keys);
    } else {
      keys.insert(key);
    }
  }
}

// The key of a table row: its first cell, written as code.
std::string RowKey(const std::string& line) {
  const std::string start = "| `";
  // Position 0 ties the match to the start of the line, so an indented row yields no key.
  if (line.rfind(start, 0) != 0) return {};
  const size_t end = line.find('`', start.size());
  return end == std::string::npos ? std::string() : line.substr(start.size(), end - start.size());
}

}  // namespace

KeyListValidator::KeyListValidator(std::filesystem::path assets, const nlohmann::ordered_json& english,
                                   ValidationReport& report)
    : _assets(std::move(assets)), _english(english), _report(report) {}

void KeyListValidator::Validate() {
  if (!_english.is_object()) return;
  std::ifstream in(_assets / kFile, std::ios::binary);
  if (!in) {
    _report.AddError(kFile, "file is missing");
    return;
  }
  std::set<std::string> listed;
  for (std::string line; std::getline(in, line);)
    if (const std::string key = RowKey(line); !key.empty()) listed.insert(key);
  std::set<std::string> used;
  Flatten(_english, "", used);
  for (const std::string& key : used)
    if (!listed.contains(key)) _report.AddError(kFile, "key \"" + key + "\" of en.json is not listed");
  for (const std::string& key : listed)
    if (!used.contains(key)) _report.AddError(kFile, "key \"" + key + "\" is listed but en.json has no such key");
}

}  // namespace zorvic::validation
