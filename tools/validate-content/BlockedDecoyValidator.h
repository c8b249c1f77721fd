#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ValidationReport.h"

namespace zorvic::validation {

// Refuses decoys that read as a vulgar word or the start of a slur. Each language has a short
// list of such fragments, one per line, in `<folder>/<code>.txt`; a decoy equal to one of them
// (in capitals) is a fault. The lists live beside the tool, never in the shipped assets.
class BlockedDecoyValidator {
 public:
  // The lists kept in the repository.
  static std::filesystem::path DefaultFolder();

  // decoys: language -> decoy lines of its file.
  BlockedDecoyValidator(std::filesystem::path folder, const std::map<std::string, std::vector<std::u32string>>& decoys,
                        ValidationReport& report);

  void Validate();

 private:
  std::filesystem::path _folder;
  const std::map<std::string, std::vector<std::u32string>>& _decoys;
  ValidationReport& _report;
};

}  // namespace zorvic::validation
