/*
 * Collects findings as ready-made lines and prints them with the content totals and a final
 * verdict. Findings keep the order in which they were added, with warnings printed before errors.
 */
#include "ValidationReport.h"

namespace zorvic::validation {

namespace {

void PrintCounts(std::ostream& out, const char* title, const std::map<std::string, int>& counts) {
  out << title << ":";
  // The first entry follows the colon after a space and later ones follow a comma, as in "Decoy
  // words: en 120, fr 95".
  const char* separator = " ";
  for (const auto& [name, count] : counts) {
    out << separator << name << " " << count;
    separator = ", ";
  }
  if (counts.empty()) out << " none";
  out << "\n";
}

}  // namespace

void ValidationReport::AddError(const std::string& file, const std::string& message) {
  _errors.push_back(file + ": " + message);
}

void ValidationReport::AddWarning(const std::string& file, const std::string& message) {
  _warnings.push_back(file + ": " + message);
}

void ValidationReport::Print(std::ostream& out) const {
  for (const auto& warning : _warnings) out << "warning: " << warning << "\n";
  for (const auto& error : _errors) out << "error: " << error << "\n";
  PrintCounts(out, "Levels per language", _summary.playableLevels);
  out << "Levels: " << _summary.levels << ", lists: " << _summary.lists << ", answers: " << _summary.answers
      << ", pieces (worst case): " << _summary.worstCasePieces << ", decoy tiles: " << _summary.decoyTiles << "\n";
  PrintCounts(out, "Decoy words", _summary.decoyWords);
  out << "Translation keys: " << _summary.translationKeys << "\n";
  // The verdict depends on errors only, so "Content OK" can follow printed warnings.
  if (_errors.empty()) {
    out << "Content OK\n";
  } else {
    out << _errors.size() << (_errors.size() == 1 ? " error" : " errors") << "\n";
  }
}

}  // namespace zorvic::validation
