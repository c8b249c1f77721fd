#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "BlockedDecoyValidator.h"
#include "ValidationReport.h"

namespace zorvic::validation {

// Checks a whole assets folder: every JSON file parses, then the catalogue, the translations
// and the decoy files are checked against each other.
class ContentValidator {
 public:
  // blockedDecoys: the folder of the per-language lists of decoys that read as vulgar words.
  explicit ContentValidator(std::filesystem::path assets,
                            std::filesystem::path blockedDecoys = BlockedDecoyValidator::DefaultFolder());

  ValidationReport Validate() const;

 private:
  // The bundled fonts the glyph check draws with.
  std::filesystem::path FontFolder() const;
  std::map<std::string, nlohmann::ordered_json> ReadJsonFiles(ValidationReport& report) const;
  void ValidateTranslations(const std::map<std::string, nlohmann::ordered_json>& documents, ValidationReport& report) const;

  std::filesystem::path _assets;
  std::filesystem::path _blockedDecoys;
};

}  // namespace zorvic::validation
