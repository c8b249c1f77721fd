/*
 * Each parsed document is flattened into a map from dotted key path to text, and the English map
 * then serves as the yardstick for the others. Validate drives the work: missing files are
 * reported first, then the English keys are collected, then each other document is flattened and
 * compared. Faults go to the shared report and the run carries on, so one pass can list many of
 * them.
 */
#include "TranslationValidator.h"

#include <optional>
#include <regex>

namespace zorvic::validation {

namespace {

std::string FileName(const std::string& name) { return "Translations/" + name + ".json"; }

std::string Join(const std::vector<std::string>& items) {
  if (items.empty()) return "none";
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

}  // namespace

const std::vector<std::string>& TranslationValidator::RequiredFiles() {
  static const std::vector<std::string> files = {"en", "fr", "it", "es", "de", "pt", "pt-BR", "pt-PT"};
  return files;
}

// Both arguments are kept as references, so the map, the documents it points to and the report
// must outlive this object.
TranslationValidator::TranslationValidator(const std::map<std::string, const nlohmann::ordered_json*>& files,
                                           ValidationReport& report)
    : _files(files), _report(report) {}

std::vector<std::string> TranslationValidator::Placeholders(const std::string& text) {
  // The lazy ".*?" ends a match at the first closing bracket, so "[a] and [b]" gives two
  // placeholders, not one.
  static const std::regex pattern(R"(%d|%@|%li|\[.*?\])");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
    const std::string match = it->str();
    // The word inside the brackets is dropped so that a translated word still compares equal:
    // "[name]" and "[nom]" both become "[...]".
    found.push_back(match[0] == '[' ? "[...]" : match);
  }
  return found;
}

void TranslationValidator::Validate() {
  for (const std::string& name : RequiredFiles()) {
    if (!_files.contains(name)) _report.AddError(FileName(name), "file is missing");
  }
  const auto english = _files.find("en");
  // Without usable English texts there is nothing to compare with, so the run ends here and the
  // other documents are not examined.
  if (english == _files.end() || english->second == nullptr) return;
  const std::optional<Keys> englishKeys = KeysOf("en", *english->second);
  if (!englishKeys) return;
  _report.Summary().translationKeys = static_cast<int>(englishKeys->size());
  for (const auto& [name, document] : _files) {
    if (name == "en" || document == nullptr) continue;
    if (const std::optional<Keys> keys = KeysOf(name, *document)) CompareWithEnglish(name, *englishKeys, *keys);
  }
}

std::optional<TranslationValidator::Keys> TranslationValidator::KeysOf(const std::string& file,
                                                                       const nlohmann::ordered_json& document) {
  if (!document.is_object()) {
    _report.AddError(FileName(file), "the file is not a JSON object");
    return std::nullopt;
  }
  Keys keys;
  Flatten(file, document, "", keys);
  return keys;
}

void TranslationValidator::Flatten(const std::string& file, const nlohmann::ordered_json& object, const std::string& prefix,
                                   Keys& keys) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    // Nested names are joined with dots: {"menu": {"play": "Go"}} is stored as "menu.play".
    const std::string path = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (it.value().is_string()) {
      keys[path] = it.value().get<std::string>();
    } else if (it.value().is_object()) {
      Flatten(file, it.value(), path, keys);
    } else {
      // The key is not stored, so a translation with a number where English has a text gets this
      // error and a missing key error too.
      _report.AddError(FileName(file), "key \"" + path + "\" is not a text");
    }
  }
}

void TranslationValidator::CompareWithEnglish(const std::string& file, const Keys& english, const Keys& keys) {
  for (const auto& [path, text] : english) {
    const auto translated = keys.find(path);
    if (translated == keys.end()) {
      _report.AddError(FileName(file), "missing key \"" + path + "\"");
      continue;
    }
    const auto expected = Placeholders(text);
    const auto actual = Placeholders(translated->second);
    // Order counts as well as content: "%d [x]" against "[y] %d" is an error.
    if (expected != actual) {
      _report.AddError(FileName(file), "key \"" + path + "\": placeholders differ from en.json (en: " +
                                           Join(expected) + "; " + file + ": " + Join(actual) + ")");
    }
  }
  // An extra key is only a warning, while a missing one is an error.
  for (const auto& [path, text] : keys) {
    if (!english.contains(path)) _report.AddWarning(FileName(file), "key \"" + path + "\" is not in en.json");
  }
}

}  // namespace zorvic::validation
