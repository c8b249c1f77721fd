#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ValidationReport.h"

namespace zorvic::validation {

// Checks the translation files against en.json: every English key present in every file, as a
// text, with the same placeholders in the same order (callers fill them by position).
class TranslationValidator {
 public:
  // The files the game registers; each must exist.
  static const std::vector<std::string>& RequiredFiles();

  // files: file name without ".json" -> parsed document, or null when it could not be parsed.
  TranslationValidator(const std::map<std::string, const nlohmann::ordered_json*>& files, ValidationReport& report);

  void Validate();

  // "%d", "%@", "%li" and "[...]" (any bracketed word) in order of appearance.
  static std::vector<std::string> Placeholders(const std::string& text);

 private:
  using Keys = std::map<std::string, std::string>;

  std::optional<Keys> KeysOf(const std::string& file, const nlohmann::ordered_json& document);
  void Flatten(const std::string& file, const nlohmann::ordered_json& object, const std::string& prefix, Keys& keys);
  void CompareWithEnglish(const std::string& file, const Keys& english, const Keys& keys);

  const std::map<std::string, const nlohmann::ordered_json*>& _files;
  ValidationReport& _report;
};

}  // namespace zorvic::validation
