/*
 * Keeps the tiles of one game: takes one from the pool for each answer piece and decoy, measures
 * them, and gives decoys back when they are removed. SetTuile drives it: it returns the old tiles,
 * draws decoys from the word list of the device language, shuffles both kinds together and starts
 * the measuring routine. The sizes are valid only once that routine sets _isReady, some time
 * later. _currentFakeWords holds the decoy texts and _fakeTuiles their tiles; Remove updates both.
 */
#include "game/gameplay/TuileManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Storage.h"
#include "game/gameplay/Tuile.h"
#include "game/presentation/ListExtension.h"
#include "game/presentation/PoolManager.h"
#include "game/presentation/SoundManagers.h"
#include "game/common/GameRoot.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The file name of a resource path ("FakeWords/fake_words_fr" -> "fake_words_fr").
std::string_view ResourceName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

void TuileManager::Awake() { InitializeFakeTile(LocalizationManager::GetSystemIsoLanguage()); }

std::vector<std::string> TuileManager::ReadFakeWords(std::string_view text) {
    std::vector<std::string> words;
    size_t begin = 0;
    while (begin <= text.size()) {
        const size_t end = text.find_first_of("\r\n", begin);
        const std::string_view line = text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        if (!line.empty()) words.emplace_back(line);
        if (end == std::string_view::npos) break;
        // A "\r\n" pair counts as one line end: in "ab\r\ncd" the end is 2 and the next line
        // begins at 4.
        begin = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return words;
}

void TuileManager::InitializeFakeTile(const std::string& localization) {
    const std::string wanted = Lower(localization);
    for (const std::string& file : _FakeTileFiles) {
        // The first file whose name contains the code wins, ignoring case. When none does, no
        // entry is stored, so GetFakeTiles searches again on its next call.
        if (Lower(ResourceName(file)).find(wanted) == std::string::npos) continue;
        const std::optional<std::string> text = engine::Storage::ReadResourceText(file);
        // A failed read stores an empty list, so the key exists and GetFakeTiles does not read the
        // file again.
        _fakeTilesDictionnary[localization] = text ? ReadFakeWords(*text) : std::vector<std::string>{};
        return;
    }
}

bool TuileManager::FitsAnAnswer(const std::string& decoy, const std::vector<std::string>& answers) {
    // A row grows by any text that keeps it the start of an answer, so a
    // decoy found anywhere inside an answer's letters can be accepted.
    return std::any_of(answers.begin(), answers.end(),
                       [&decoy](const std::string& answer) { return answer.find(decoy) != std::string::npos; });
}

std::optional<std::vector<std::string>> TuileManager::GetFakeTiles(int count, const std::vector<std::string>& answers) {
    if (count == 0) return std::nullopt;
    const std::string language = LocalizationManager::GetSystemIsoLanguageWithoutCountry();
    // Awake stores its list under the code from GetSystemIsoLanguage; when that differs from this
    // one, the list is loaded here on first use.
    if (!_fakeTilesDictionnary.contains(language)) InitializeFakeTile(language);
    auto found = _fakeTilesDictionnary.find(language);
    if (found == _fakeTilesDictionnary.end() || found->second.empty()) {
        engine::Log::Info("No Fake Tile find");
        return std::nullopt;
    }
    const std::vector<std::string>& words = found->second;
    std::vector<std::string> drawn;
    for (int i = 0; i < count; ++i) {
        // The attempts are bounded so that a list where every word fits an answer cannot loop
        // forever. A slot that uses them up stays empty, so fewer than count decoys may come back,
        // and the same word may be drawn twice.
        for (int attempt = 0; attempt < kDecoyDraws; ++attempt) {
            const std::string& word = words[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(words.size())))];
            if (FitsAnAnswer(word, answers)) continue;
            drawn.push_back(word);
            break;
        }
    }
    return drawn;
}

void TuileManager::SetTuile(const std::vector<std::string>& words, int fakeTile,
                           const std::vector<std::string>& answers) {
    _currentFakeWords = std::vector<std::string>{};
    _isReady = false;
    // This must precede the draws from the pool below, as it takes back every pooled tile, new
    // ones included.
    Clean();
    // Each text with whether it is a decoy, shuffled together.
    std::vector<std::pair<std::string, bool>> texts;
    for (const std::string& word : words) texts.emplace_back(word, false);
    if (fakeTile != 0) {
        _currentFakeWords = GetFakeTiles(fakeTile, answers);
        if (_currentFakeWords)
            for (const std::string& word : *_currentFakeWords) texts.emplace_back(word, true);
    }
    const engine::Vec3 waiting = _TemporaryPosition ? _TemporaryPosition->Transform().LocalPosition() : engine::Vec3{};
    for (const auto& [text, decoy] : ListExtension::Shuffle(texts)) {
        Tuile* tuile = GetNewTuile(text);
        if (!tuile) continue;
        if (GameRoot* controller = GameRoot::Instance()) tuile->UpdateColor(controller->ColorTheme());
        tuile->Rect().SetLocalPosition(waiting);
        _tuiles.push_back(tuile);
        if (decoy) _fakeTuiles.push_back(tuile);
    }
    // An earlier measurement reads the same _tuiles and could set _isReady before the new tiles
    // have their sizes.
    if (_measurement.IsValid()) StopRoutine(_measurement);
    _measurement = StartRoutine(MeasurementRoutine());
}

Tuile* TuileManager::GetNewTuile(const std::string& word) {
    PoolManager* pools = PoolManager::Instance();
    engine::GameObject* go = pools ? pools->Tuiles().Pool().GetPooledObject() : nullptr;
    Tuile* tuile = go ? go->GetComponent<Tuile>() : nullptr;
    if (!tuile) return nullptr;
    go->SetActive(true);
    // A reused tile still carries the click action of its last use until it is cleaned.
    tuile->Clean();
    tuile->UpdateInfos(word);
    return tuile;
}

void TuileManager::Clean() {
    if (PoolManager* pools = PoolManager::Instance()) pools->Tuiles().Pool().ReturnAllPooledOjects();
    _tuiles.clear();
    _fakeTuiles.clear();
}

engine::Routine TuileManager::MeasurementRoutine() {
    _isReady = false;
    co_await engine::WaitUntil([this] {
        return std::all_of(_tuiles.begin(), _tuiles.end(), [](const Tuile* t) { return t->IsUpdate; });
    });
    co_await engine::WaitSeconds(0.1);
    _heigthTotal = _tuiles.empty() ? 0 : _tuiles.front()->Heigth();
    _widthTotal = 0;
    for (const Tuile* t : _tuiles) _widthTotal += t->Width();
    // For widths 80, 100 and 120 the total is 300 and the average 100; gaps between tiles are not
    // counted. An empty set gives 0 instead of dividing by zero.
    _widthAverage = _tuiles.empty() ? 0 : _widthTotal / static_cast<float>(_tuiles.size());
    _isReady = true;
}

// Searches in the order the decoys were drawn and returns the first tile the filter accepts; an
// empty filter accepts any.
Tuile* TuileManager::GetFakeTile(const std::function<bool(const Tuile&)>& available) const {
    if (!_currentFakeWords) return nullptr;
    // Only a decoy's own tile: an answer tile with the same text, or a decoy
    // in the row, must stay.
    for (const std::string& decoy : *_currentFakeWords)
        for (Tuile* tuile : _fakeTuiles)
            if (tuile->Text() == decoy && (!available || available(*tuile))) return tuile;
    return nullptr;
}

void TuileManager::RemoveFakeTile(Tuile* tuileToRemove) {
    if (!tuileToRemove) {
        engine::Log::Info("TuileManager RemoveRandomFakeTile => Tile not found with ");
        return;
    }
    Remove(tuileToRemove);
}

void TuileManager::RemoveAFakeTile() {
    Tuile* tuile = GetFakeTile();
    if (!tuile) {
        const std::string decoy = _currentFakeWords && !_currentFakeWords->empty() ? _currentFakeWords->front() : "";
        engine::Log::Info("TuileManager RemoveRandomFakeTile => Tile not found with " + decoy);
        return;
    }
    Remove(tuile);
}

void TuileManager::Remove(Tuile* tuile) {
    std::erase(_tuiles, tuile);
    std::erase(_fakeTuiles, tuile);
    if (_currentFakeWords) {
        auto word = std::find(_currentFakeWords->begin(), _currentFakeWords->end(), tuile->Text());
        // Only one entry goes, so with two decoys of the same text the other tile can still be
        // found by GetFakeTile.
        if (word != _currentFakeWords->end()) _currentFakeWords->erase(word);
    }
    if (PoolManager* pools = PoolManager::Instance()) pools->Tuiles().Pool().ReturnPooledObject(tuile->gameObject());
}

// The list is taken by value so the routine keeps its own copy across frames. One tile starts per
// frame, so 10 tiles start over 10 frames, in random order.
engine::Routine TuileManager::ActivateWithLatenessRoutine(float scaleOffsetValue, float speed, std::vector<Tuile*> tuiles) {
    SoundManagers::Play(SoundsEnum::ShowTile);
    for (Tuile* tuile : ListExtension::Shuffle(tuiles)) {
        tuile->Activate(scaleOffsetValue, speed);
        co_await engine::NextFrame{};
    }
}

}  // namespace zorvic
