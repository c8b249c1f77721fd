#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ValidationReport.h"

namespace zorvic::validation {

// What a native reader notices in the translations beyond missing keys: an apostrophe style
// that changes inside a file, French punctuation without its no-break space, and a Portuguese
// file that slips into the other variant.
class TranslationStyleValidator {
 public:
  // A Brazilian form and its European counterpart. pt and pt-BR are Brazilian (every Portuguese
  // device without a region reads pt), pt-PT is European in the tu-form.
  struct VariantPair {
    const char* brazilian;
    const char* european;
  };
  static const std::vector<VariantPair>& PortuguesePairs();

  // files: file name without ".json" -> parsed document, or null when it could not be parsed.
  TranslationStyleValidator(const std::map<std::string, const nlohmann::ordered_json*>& files, ValidationReport& report);

  void Validate();

  // Why a French text breaks its spacing rule (a no-break space, U+00A0, before ! ? ; : and
  // », after «);
  // empty when it keeps it.
  static std::string FrenchSpacingSlip(const std::u32string& text);

 private:
  using Texts = std::vector<std::pair<std::string, std::u32string>>;  // key -> text

  void CheckApostrophes(const std::string& file, const Texts& texts);
  void CheckFrenchSpacing(const std::string& file, const Texts& texts);
  void CheckPortugueseVariant(const std::string& file, const Texts& texts, bool brazilian);

  const std::map<std::string, const nlohmann::ordered_json*>& _files;
  ValidationReport& _report;
};

}  // namespace zorvic::validation
