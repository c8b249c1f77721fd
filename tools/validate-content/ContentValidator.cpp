/*
 * Parses the JSON files of an assets folder once, then hands the parsed documents to specialised
 * validators that all write into one report. The catalogue comes first because it yields the
 * languages and the decoy needs that DecoyValidator takes; the decoy lines read there then feed
 * the blocked-word and editorial checks. Translation texts are walked recursively and their
 * characters handed to the editorial validator before it runs. A missing or malformed file is
 * reported and the checks that depend on it are skipped, so one run still gathers the other
 * findings.
 */
#include "ContentValidator.h"

#include <fstream>
#include <set>
#include <sstream>

#include "BlockedDecoyValidator.h"
#include "DecoyValidator.h"
#include "EditorialValidator.h"
#include "engine/core/JsonText.h"
#include "game/content/CatalogueRules.h"
#include "KeyListValidator.h"
#include "TranslationStyleValidator.h"
#include "TranslationValidator.h"

namespace zorvic::validation {

namespace fs = std::filesystem;

namespace {

// The two-letter codes the game knows; decoy file names are matched against them.
const std::set<std::string> kGameLanguages = {"en", "fr", "it", "es", "de", "pt"};

// A finding about a list ("list L3-en: answer ...") also names the levels that play it, so
// the editor finds it from the level number a player reports.
std::string WithLevel(const std::string& message, const std::map<std::string, std::string>& places) {
  // The id runs from after the prefix to the first colon or space. In "list L3-en: answer ..."
  // that is positions 5 to 10, giving "L3-en", and the result reads "list L3-en, played at level 3
  // (en): answer ...". With neither character present, end is npos, substr takes the rest of the
  // message and nothing is appended after the place. A list no level plays keeps its message
  // unchanged.
  const std::string prefix = "list ";
  if (message.rfind(prefix, 0) != 0) return message;
  const size_t end = message.find_first_of(": ", prefix.size());
  const auto place = places.find(message.substr(prefix.size(), end - prefix.size()));
  if (place == places.end()) return message;
  return message.substr(0, end) + ", played at " + place->second + (end == std::string::npos ? "" : message.substr(end));
}

// The game's catalogue rules, reported as the tool reports every fault.
std::pair<std::set<std::string>, std::set<std::string>> CheckCatalogue(const nlohmann::ordered_json& document,
                                                                       ValidationReport& report) {
  CatalogueRules rules(document);
  rules.Check();
  const std::map<std::string, std::string> places = EditorialValidator::ListPlaces(document);
  for (const CatalogueFault& fault : rules.Faults()) {
    const std::string message = WithLevel(fault.message, places);
    if (fault.kind == CatalogueFault::Kind::Warning) {
      report.AddWarning("levels.json", message);
    } else {
      report.AddError("levels.json", message);
    }
  }
  // The cast assigns only the Totals base of the summary, so whatever else the summary holds is
  // left as it was.
  static_cast<CatalogueRules::Totals&>(report.Summary()) = rules.GetTotals();
  return {rules.Languages(), rules.LanguagesWithDecoys()};
}

// Translation texts: finished as typed, and drawable (checked with the catalogue's glyphs).
void CheckShownTexts(const std::string& file, const nlohmann::ordered_json& object, const std::string& prefix,
                     EditorialValidator& editorial, ValidationReport& report) {
  if (!object.is_object()) return;
  for (auto it = object.begin(); it != object.end(); ++it) {
    // Nested objects give dotted keys: "play" inside "menu" is reported as "menu.play". Values
    // that are neither objects nor strings are passed over.
    const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (it.value().is_object()) {
      CheckShownTexts(file, it.value(), key, editorial, report);
    } else if (it.value().is_string()) {
      const std::string text = it.value().get<std::string>();
      if (const std::string slip = EditorialValidator::TextSlip(text); !slip.empty())
        report.AddError(file, "key \"" + key + "\" " + slip);
      editorial.UseText(file, "key \"" + key + "\"", text);
    }
  }
}

}  // namespace

ContentValidator::ContentValidator(fs::path assets, fs::path blockedDecoys)
    : _assets(std::move(assets)), _blockedDecoys(std::move(blockedDecoys)) {}

fs::path ContentValidator::FontFolder() const {
  // Fonts are not committed: the source assets borrow the build's copy.
  std::error_code error;
  // The error_code overload makes an unreadable or absent folder count as false instead of
  // throwing.
  if (fs::is_directory(_assets / "fonts", error)) return _assets / "fonts";
  return fs::path(ZORVIC_DEFAULT_ASSETS) / "fonts";
}

ValidationReport ContentValidator::Validate() const {
  ValidationReport report;
  const std::map<std::string, nlohmann::ordered_json> documents = ReadJsonFiles(report);
  std::set<std::string> codes = kGameLanguages;
  std::set<std::string> needingDecoys;
  if (const auto catalogue = documents.find("levels.json"); catalogue != documents.end()) {
    const auto [languages, withDecoys] = CheckCatalogue(catalogue->second, report);
    codes.insert(languages.begin(), languages.end());
    needingDecoys = withDecoys;
  } else if (!fs::exists(_assets / "levels.json")) {
    // Reached only when the file is absent: one that exists but failed to parse was reported by
    // ReadJsonFiles.
    report.AddError("levels.json", "file is missing");
  }
  ValidateTranslations(documents, report);
  DecoyValidator decoys(_assets / DecoyValidator::kFolder, codes, needingDecoys, report);
  // Words() is filled by this call, so both later users of the decoys must come after it.
  decoys.Validate();
  BlockedDecoyValidator(_blockedDecoys, decoys.Words(), report).Validate();
  if (const auto catalogue = documents.find("levels.json"); catalogue != documents.end()) {
    EditorialValidator editorial(catalogue->second, decoys.Words(), FontFolder(), report);
    // UseText collects characters that editorial.Validate() checks against the fonts at its end,
    // so the translations have to be fed in first.
    for (const auto& [name, document] : documents)
      if (name.rfind("Translations/", 0) == 0) CheckShownTexts(name, document, "", editorial, report);
    editorial.Validate();
  }
  return report;
}

std::map<std::string, nlohmann::ordered_json> ContentValidator::ReadJsonFiles(ValidationReport& report) const {
  std::map<std::string, nlohmann::ordered_json> documents;
  std::error_code error;
  for (fs::recursive_directory_iterator it(_assets, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // The generic form uses forward slashes on all platforms; the "levels.json" lookup and the
    // "Translations/" prefix tests rely on these relative names.
    const std::string name = fs::relative(it->path(), _assets).generic_string();
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (auto document = engine::ParseJson<nlohmann::ordered_json>(text.str(), &error)) {
      documents.emplace(name, std::move(*document));
    } else {
      report.AddError(name, "malformed JSON: " + error);
    }
  }
  // A failed open or step of the folder walk ends the loop and is reported here; the documents
  // parsed up to then are still returned.
  if (error) report.AddError(_assets.string(), "cannot be read: " + error.message());
  return documents;
}

void ContentValidator::ValidateTranslations(const std::map<std::string, nlohmann::ordered_json>& documents,
                                            ValidationReport& report) const {
  // The pointers refer to entries of documents, which must outlive the validators below. A null
  // pointer means the file exists but has no parsed document.
  std::map<std::string, const nlohmann::ordered_json*> files;
  std::error_code error;
  for (fs::directory_iterator it(_assets / "Translations", error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    const auto document = documents.find("Translations/" + it->path().filename().string());
    // A file that did not parse is already reported; it still counts as present.
    files[it->path().stem().string()] = document == documents.end() ? nullptr : &document->second;
  }
  TranslationValidator(files, report).Validate();
  TranslationStyleValidator(files, report).Validate();
  // The key list is checked against the English texts, so it is skipped when that file is absent
  // or did not parse.
  if (const auto english = files.find("en"); english != files.end() && english->second != nullptr)
    KeyListValidator(_assets, *english->second, report).Validate();
}

}  // namespace zorvic::validation
