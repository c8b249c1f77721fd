#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ValidationReport.h"

namespace zorvic::validation {

// Checks the decoy files: one decoy per line, no empty lines, no spaces around a decoy (lines
// are used exactly as written), and a file name that names exactly one language, since the
// game picks a language's file by looking for the code anywhere in its name.
class DecoyValidator {
 public:
  static constexpr const char* kFolder = "FakeWords";

  // languageCodes: every code the game may look up; languagesNeedingDecoys: those whose levels
  // ask for decoy tiles.
  DecoyValidator(std::filesystem::path folder, std::set<std::string> languageCodes,
                 std::set<std::string> languagesNeedingDecoys, ValidationReport& report);

  void Validate();

  // The decoy lines of each language whose file was read, as the game splits them.
  const std::map<std::string, std::vector<std::u32string>>& Words() const { return _words; }

 private:
  void CheckLines(const std::string& file, const std::string& bytes, const std::string& stem,
                  const std::set<std::string>& codes);
  std::set<std::string> CodesInName(const std::string& stem) const;

  std::filesystem::path _folder;
  std::set<std::string> _languageCodes;
  std::set<std::string> _languagesNeedingDecoys;
  ValidationReport& _report;
  std::map<std::string, std::vector<std::u32string>> _words;
};

}  // namespace zorvic::validation
