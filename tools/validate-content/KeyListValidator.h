#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "ValidationReport.h"

namespace zorvic::validation {

// Checks Translations/KEYS.md, the translators' list of keys: every key of en.json has its row
// (`| `key` | used by | English |`), and no row names a key en.json has lost.
class KeyListValidator {
 public:
  static constexpr const char* kFile = "Translations/KEYS.md";

  KeyListValidator(std::filesystem::path assets, const nlohmann::ordered_json& english, ValidationReport& report);

  void Validate();

 private:
  std::filesystem::path _assets;
  const nlohmann::ordered_json& _english;
  ValidationReport& _report;
};

}  // namespace zorvic::validation
