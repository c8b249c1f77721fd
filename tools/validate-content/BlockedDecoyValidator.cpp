/*
 * Compares the decoys already read for a language with a text list of refused fragments, and
 * reports an error for a decoy found there. Both sides go through Capitals, so case cannot hide a
 * match, and the whole decoy has to match, not a part of it. A language whose list cannot be
 * opened gets a warning and the remaining languages are still checked.
 */
#include "BlockedDecoyValidator.h"

#include <fstream>
#include <set>

#include "engine/render/Utf8.h"
#include "ValidationText.h"

namespace zorvic::validation {

namespace fs = std::filesystem;

namespace {

std::string Capitals(const std::string& text) { return engine::Utf8::ToUpper(text); }

}  // namespace

fs::path BlockedDecoyValidator::DefaultFolder() { return ZORVIC_BLOCKED_DECOYS; }

BlockedDecoyValidator::BlockedDecoyValidator(fs::path folder,
                                             const std::map<std::string, std::vector<std::u32string>>& decoys,
                                             ValidationReport& report)
    : _folder(std::move(folder)), _decoys(decoys), _report(report) {}

void BlockedDecoyValidator::Validate() {
  for (const auto& [language, words] : _decoys) {
    std::ifstream in(_folder / (language + ".txt"), std::ios::binary);
    if (!in) {
      _report.AddWarning("FakeWords (" + language + ")", "no list of blocked fragments for this language");
      continue;
    }
    std::set<std::string> blocked;
    for (std::string line; std::getline(in, line);) {
      // The stream is binary, so a list saved with CRLF endings keeps its carriage return, which
      // would stop the entry from matching.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) blocked.insert(Capitals(line));
    }
    for (size_t k = 0; k < words.size(); ++k) {
      const std::string word = Utf8Of(words[k]);
      if (blocked.contains(Capitals(word)))
        _report.AddError("FakeWords (" + language + ")", "the decoy \"" + word + "\" at line " + std::to_string(k + 1) +
                                                             " reads as a vulgar word or a slur");
    }
  }
}

}  // namespace zorvic::validation
