/*
 * Reads the .txt files of the decoy folder in sorted order, checks their lines and matches each
 * file to a language through the codes found in its name. A file with exactly one code covers that
 * language and adds its words to those kept for later checks. Once all files are done, languages
 * that need decoys but have no such file are reported.
 */
#include "DecoyValidator.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/render/Utf8.h"
#include "game/content/CatalogueRules.h"

namespace zorvic::validation {

namespace fs = std::filesystem;

namespace {

// Limits how many line numbers one finding spells out, so a badly broken file still gives a
// readable message.
constexpr size_t kListedLines = 10;

std::string Lower(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // bytes above 127 can be as plain char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Lines as the game splits them: at "\r\n", "\r" or "\n"; a final line break ends the last line.
std::vector<std::u32string> SplitLines(const std::u32string& text) {
  std::vector<std::u32string> lines;
  std::u32string current;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\r' || text[i] == U'\n') {
      // Skips the second half of a "\r\n" pair so that it counts as one break and not as an empty
      // line.
      if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      lines.push_back(std::move(current));
      // The moved-from text is in an unspecified state, so it is cleared before reuse.
      current.clear();
    } else {
      current.push_back(text[i]);
    }
  }
  // Text after the last break still forms a line. "a\nb\n" gives two lines, while "a\n\nb" gives
  // three with an empty one in the middle.
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

// With 12 lines the first 10 are written out, followed by "and 2 more". Callers pass at least one
// line.
std::string LineList(const std::vector<int>& lines) {
  std::string out = lines.size() == 1 ? "line " : "lines ";
  for (size_t i = 0; i < lines.size() && i < kListedLines; ++i) out += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
  if (lines.size() > kListedLines) out += " and " + std::to_string(lines.size() - kListedLines) + " more";
  return out;
}

std::optional<std::string> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

DecoyValidator::DecoyValidator(fs::path folder, std::set<std::string> languageCodes,
                               std::set<std::string> languagesNeedingDecoys, ValidationReport& report)
    : _folder(std::move(folder)),
      _languageCodes(std::move(languageCodes)),
      _languagesNeedingDecoys(std::move(languagesNeedingDecoys)),
      _report(report) {}

void DecoyValidator::Validate() {
  std::error_code error;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(_folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file() && it->path().extension() == ".txt") files.push_back(it->path());
  }
  // Directory order is unspecified; sorting gives the findings and the kept words a stable order
  // from run to run.
  std::sort(files.begin(), files.end());
  std::set<std::string> covered;
  for (const fs::path& path : files) {
    const std::string file = std::string(kFolder) + "/" + path.filename().string();
    const std::string stem = path.stem().string();
    const std::optional<std::string> bytes = ReadBytes(path);
    if (!bytes) {
      _report.AddError(file, "cannot be read");
      continue;
    }
    const std::set<std::string> codes = CodesInName(stem);
    // Lines are checked even when the name is ambiguous or holds no code, so faults in the name
    // and in the content show up in the same run.
    CheckLines(file, *bytes, stem, codes);
    if (codes.size() > 1) {
      std::string list;
      for (const auto& code : codes) list += (list.empty() ? "" : ", ") + code;
      _report.AddError(file, "the name contains the language codes " + list + ": the game would use it for each of them");
    } else if (codes.empty()) {
      _report.AddError(file, "the name contains no language code");
    } else {
      // The language counts as covered even if lines of the file are faulty, so those faults do
      // not also lead to a missing-file error.
      covered.insert(*codes.begin());
    }
  }
  for (const std::string& language : _languagesNeedingDecoys) {
    if (!covered.contains(language)) {
      _report.AddError(kFolder, "no decoy file for \"" + language + "\", whose levels have decoys");
    }
  }
}

void DecoyValidator::CheckLines(const std::string& file, const std::string& bytes, const std::string& stem,
                                const std::set<std::string>& codes) {
  const std::optional<std::u32string> text = engine::Utf8::Decode(bytes);
  if (!text) {
    _report.AddError(file, "is not valid UTF-8");
    return;
  }
  const std::vector<std::u32string> lines = SplitLines(*text);
  std::vector<int> empty;
  std::vector<int> spaced;
  int words = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    // Line numbers start at 1, as an editor shows them.
    const int number = static_cast<int>(k) + 1;
    if (lines[k].empty()) {
      empty.push_back(number);
      continue;
    }
    // front() and back() need a non-empty line, which the test above guarantees. A line with outer
    // spaces is reported but still counts as a word.
    if (engine::Utf8::IsSpace(lines[k].front()) || engine::Utf8::IsSpace(lines[k].back())) spaced.push_back(number);
    if (const auto problem = CatalogueRules::TileTextProblem(lines[k])) {
      _report.AddError(file, "the decoy at line " + std::to_string(number) + " " + *problem);
    }
    words += 1;
  }
  if (!empty.empty()) _report.AddError(file, (empty.size() == 1 ? "empty line at " : "empty lines at ") + LineList(empty));
  if (!spaced.empty()) _report.AddError(file, "spaces around the decoy at " + LineList(spaced));
  if (words == 0) _report.AddError(file, "has no decoy words");
  _report.Summary().decoyWords[stem] = words;
  // Words are kept only when the name points to one language. Two files for the same language add
  // to the same list, and empty lines are left out.
  if (codes.size() == 1) {
    std::vector<std::u32string>& kept = _words[*codes.begin()];
    for (const std::u32string& line : lines)
      if (!line.empty()) kept.push_back(line);
  }
}

std::set<std::string> DecoyValidator::CodesInName(const std::string& stem) const {
  std::set<std::string> codes;
  const std::string name = Lower(stem);
  for (const std::string& code : _languageCodes) {
    // The code may stand anywhere in the name, ignoring case. "French" contains both "fr" and
    // "en", so it yields two codes and the caller reports it.
    if (name.find(Lower(code)) != std::string::npos) codes.insert(code);
  }
  return codes;
}

}  // namespace zorvic::validation
