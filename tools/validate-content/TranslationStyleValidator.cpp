/*
 * Checks the wording and typography of the translations, file by file. Validate flattens a
 * document into pairs of dotted key and decoded text, then runs the apostrophe check on every file
 * it could flatten and the French or Portuguese checks by file name. The texts are decoded first
 * so that the checks compare whole characters rather than UTF-8 bytes. Findings go to the shared
 * report, and one finding does not stop the remaining checks.
 */
#include "TranslationStyleValidator.h"

#include <set>

#include "engine/render/Utf8.h"
#include "ValidationText.h"

namespace zorvic::validation {

namespace {

// The narrow no-break space (U+202F) of print typography draws almost no gap in the
// game's fonts, so the French signs take the plain no-break space.
constexpr char32_t kNoBreakSpace = 0x00A0;

std::string FileName(const std::string& name) { return "Translations/" + name + ".json"; }

// Appends in document order, which later decides which key is quoted as the first to hold an
// apostrophe style. Values that are neither object nor string, and strings that do not decode, are
// passed over without a finding.
void Collect(const nlohmann::ordered_json& object, const std::string& prefix,
             std::vector<std::pair<std::string, std::u32string>>& texts) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (it.value().is_object()) {
      Collect(it.value(), key, texts);
    } else if (it.value().is_string()) {
      if (auto text = engine::Utf8::Decode(it.value().get<std::string>())) texts.emplace_back(key, std::move(*text));
    }
  }
}

// Letters and digits of the Latin scripts the game ships; punctuation, spaces and markup
// signs end a word.
bool IsWordCharacter(char32_t c) {
  if (c < 0x80) return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  // The no-break space U+00A0 lies below 0xC0 and so ends a word, as do the signs × (0xD7) and ÷
  // (0xF7) and the block 0x2000 to 0x206F, which holds the curly apostrophe.
  return c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x206F);
}

// Whole words are collected so that "tu" is not found inside "tudo", and capitals make the lookup
// ignore case.
std::set<std::u32string> WordsInCapitals(const std::u32string& text) {
  std::set<std::u32string> words;
  std::u32string word;
  // The added space closes a word that ends the text; without it "para tu" would yield only
  // "PARA".
  for (const char32_t c : text + U" ") {
    if (IsWordCharacter(c)) {
      word.push_back(engine::Utf8::ToUpper(c));
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  return words;
}

// Must fold case just as WordsInCapitals does, or the lookup would miss. An entry that does not
// decode becomes empty, which that set never contains.
std::u32string Capitals(const char* text) {
  std::u32string out = engine::Utf8::Decode(text).value_or(std::u32string());
  for (char32_t& c : out) c = engine::Utf8::ToUpper(c);
  return out;
}

}  // namespace

const std::vector<TranslationStyleValidator::VariantPair>& TranslationStyleValidator::PortuguesePairs() {
  static const std::vector<VariantPair> pairs = {
      {"você", "tu"},           {"seu", "teu"},
      {"sua", "tua"},           {"seus", "teus"},
      {"suas", "tuas"},         {"seja", "sê"},
      {"quer", "queres"},       {"tela", "ecrã"},
      {"aplicativo", "aplicação"}, {"celular", "telemóvel"},
      {"bônus", "bónus"},       {"prêmio", "prémio"},
      {"prêmios", "prémios"},   {"contato", "contacto"},
      {"conexão", "ligação"},   {"arquivo", "ficheiro"},
      {"usuário", "utilizador"}, {"equipe", "equipa"},
  };
  return pairs;
}

TranslationStyleValidator::TranslationStyleValidator(const std::map<std::string, const nlohmann::ordered_json*>& files,
                                                     ValidationReport& report)
    : _files(files), _report(report) {}

void TranslationStyleValidator::Validate() {
  for (const auto& [name, document] : _files) {
    // A null entry stands for a document that could not be parsed; it is skipped here without a
    // finding.
    if (document == nullptr || !document->is_object()) continue;
    Texts texts;
    Collect(*document, "", texts);
    CheckApostrophes(name, texts);
    if (name == "fr" || name.rfind("fr-", 0) == 0) CheckFrenchSpacing(name, texts);
    if (name == "pt" || name == "pt-BR") CheckPortugueseVariant(name, texts, true);
    if (name == "pt-PT") CheckPortugueseVariant(name, texts, false);
  }
}

// Returns at the first slip, so a text with several yields one finding until that one is mended.
std::string TranslationStyleValidator::FrenchSpacingSlip(const std::u32string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    const char32_t before = i == 0 ? U'\0' : text[i - 1];
    const bool high = c == U'!' || c == U'?' || c == U';' || c == U'»';
    // A colon glued to what comes before is a time or an address, not punctuation.
    if ((high || c == U':') && before == U' ')
      return "has a plain space before \"" + Utf8Of(std::u32string(1, c)) +
             "\" (a no-break space, U+00A0, keeps it on its line)";
    // A plain space has already returned above, so this catches a sign glued to its word, as in
    // "Bravo!". A sign after ! or ? passes, so "?!" needs one no-break space, before the "?". A
    // sign that opens the text passes too.
    if (high && i > 0 && before != kNoBreakSpace && before != U'!' && before != U'?')
      return "has no no-break space (U+00A0) before \"" + Utf8Of(std::u32string(1, c)) + "\"";
    // An opening quote that ends the text counts as a slip, and the size test keeps the read of
    // the next character in bounds.
    if (c == U'«' && (i + 1 >= text.size() || text[i + 1] != kNoBreakSpace))
      return "has no no-break space (U+00A0) after \"«\"";
  }
  return {};
}

void TranslationStyleValidator::CheckApostrophes(const std::string& file, const Texts& texts) {
  std::map<char32_t, std::string> styles;  // apostrophe -> first key holding it
  for (const auto& [key, text] : texts)
    for (const char32_t c : text)
      if (c == U'\'' || c == 0x2019) styles.emplace(c, key);
  // Only two characters can be keys of the map, so a size above one means both are present and the
  // lookups below find real entries. As emplace keeps the first key, the message quotes the
  // earliest text of each style.
  if (styles.size() > 1)
    _report.AddError(FileName(file), "mixes apostrophe styles: ' in key \"" + styles[U'\''] + "\", \xE2\x80\x99 in key \"" +
                                         styles[0x2019] + "\"");
}

void TranslationStyleValidator::CheckFrenchSpacing(const std::string& file, const Texts& texts) {
  for (const auto& [key, text] : texts)
    if (const std::string slip = FrenchSpacingSlip(text); !slip.empty())
      _report.AddError(FileName(file), "key \"" + key + "\" " + slip);
}

void TranslationStyleValidator::CheckPortugueseVariant(const std::string& file, const Texts& texts, bool brazilian) {
  const char* variant = brazilian ? "Brazilian" : "European";
  for (const auto& [key, text] : texts) {
    const std::set<std::u32string> words = WordsInCapitals(text);
    for (const VariantPair& pair : PortuguesePairs()) {
      // The form searched for is the other variant's, and the file's own form is only quoted as
      // the replacement: in a Brazilian file "ecrã" is reported with "tela".
      const char* other = brazilian ? pair.european : pair.brazilian;
      const char* own = brazilian ? pair.brazilian : pair.european;
      if (words.contains(Capitals(other)))
        _report.AddError(FileName(file), "key \"" + key + "\" says \"" + other + "\", not the " + variant + " \"" + own +
                                             "\"");
    }
  }
}

}  // namespace zorvic::validation
