#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/content/CatalogueRules.h"

namespace zorvic::validation {

// Totals printed after a run, so an editor sees at a glance what the content holds: the
// catalogue's, then those of the decoys and translations.
struct ContentSummary : CatalogueRules::Totals {
  std::map<std::string, int> decoyWords;  // per decoy file
  int translationKeys = 0;
};

// Faults found in the content, each naming its file and the offending item.
class ValidationReport {
 public:
  void AddError(const std::string& file, const std::string& message);
  void AddWarning(const std::string& file, const std::string& message);

  bool HasErrors() const { return !_errors.empty(); }
  const std::vector<std::string>& Errors() const { return _errors; }
  const std::vector<std::string>& Warnings() const { return _warnings; }
  ContentSummary& Summary() { return _summary; }
  const ContentSummary& Summary() const { return _summary; }

  void Print(std::ostream& out) const;

 private:
  std::vector<std::string> _errors;
  std::vector<std::string> _warnings;
  ContentSummary _summary;
};

}  // namespace zorvic::validation
