#include "ContentValidator.h"

#include <fstream>
#include <set>
#include <sstream>

#include "CatalogueValidator.h"
#include "DecoyValidator.h"
#include "TranslationValidator.h"

namespace zorvic::validation {

namespace fs = std::filesystem;

namespace {

// The two-letter codes the game knows; decoy file names are matched against them.
const std::set<std::string> kGameLanguages = {"en", "fr", "it", "es", "de", "pt"};

// The parser's message without its "[json.exception...]" prefix.
std::string ParseErrorText(const nlohmann::json::parse_error& error) {
  const std::string what = error.what();
  const size_t end = what.find("] ");
  return end == std::string::npos ? what : what.substr(end + 2);
}

}  // namespace

ContentValidator::ContentValidator(fs::path assets) : _assets(std::move(assets)) {}

ValidationReport ContentValidator::Validate() const {
  ValidationReport report;
  const std::map<std::string, nlohmann::json> documents = ReadJsonFiles(report);
  std::set<std::string> codes = kGameLanguages;
  std::set<std::string> needingDecoys;
  if (const auto catalogue = documents.find("levels.json"); catalogue != documents.end()) {
    CatalogueValidator validator(catalogue->second, report);
    validator.Validate();
    codes.insert(validator.Languages().begin(), validator.Languages().end());
    needingDecoys = validator.LanguagesWithDecoys();
  } else if (!fs::exists(_assets / "levels.json")) {
    report.AddError("levels.json", "file is missing");
  }
  ValidateTranslations(documents, report);
  DecoyValidator(_assets / DecoyValidator::kFolder, codes, needingDecoys, report).Validate();
  return report;
}

std::map<std::string, nlohmann::json> ContentValidator::ReadJsonFiles(ValidationReport& report) const {
  std::map<std::string, nlohmann::json> documents;
  std::error_code error;
  for (fs::recursive_directory_iterator it(_assets, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    const std::string name = fs::relative(it->path(), _assets).generic_string();
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    try {
      documents.emplace(name, nlohmann::json::parse(text.str()));
    } catch (const nlohmann::json::parse_error& parseError) {
      report.AddError(name, "malformed JSON: " + ParseErrorText(parseError));
    }
  }
  if (error) report.AddError(_assets.string(), "cannot be read: " + error.message());
  return documents;
}

void ContentValidator::ValidateTranslations(const std::map<std::string, nlohmann::json>& documents,
                                            ValidationReport& report) const {
  std::map<std::string, const nlohmann::json*> files;
  std::error_code error;
  for (fs::directory_iterator it(_assets / "Translations", error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    const auto document = documents.find("Translations/" + it->path().filename().string());
    // A file that did not parse is already reported; it still counts as present.
    files[it->path().stem().string()] = document == documents.end() ? nullptr : &document->second;
  }
  TranslationValidator(files, report).Validate();
}

}  // namespace zorvic::validation
