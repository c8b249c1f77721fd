#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace zorvic {

class Tuile;

// Owns the tiles of the game in progress: one per answer piece plus the
// decoys of the player's language, in random order; measures them once
// their text is laid out and shows them one per frame with a pop.
class TuileManager : public engine::Component {
public:
    // Authored with the scene: where new tiles wait until the grid places
    // them, and the decoy word files (resource names holding a language code).
    engine::GameObject* _TemporaryPosition = nullptr;
    std::vector<std::string> _FakeTileFiles;

    const std::vector<Tuile*>& Tuiles() const { return _tuiles; }
    // Every tile has the height of the first one; the grid uses it as the row height.
    float HeigthTotal() const { return _heigthTotal; }
    float WidthTotal() const { return _widthTotal; }
    float WidthAverage() const { return _widthAverage; }
    // The measurements belong to the current tiles.
    bool IsReady() const { return _isReady; }
    const std::optional<std::vector<std::string>>& CurrentFakeWords() const { return _currentFakeWords; }
    int CountFakeTuiles() const { return static_cast<int>(_fakeTuiles.size()); }

    // answers: the joined texts of the game's answers; a decoy drawn inside
    // one of them is drawn again, since the rules would accept it.
    void SetTuile(const std::vector<std::string>& words, int fakeTile, const std::vector<std::string>& answers = {});
    // A tile from the pool, shown, with no tap action and the given text.
    static Tuile* GetNewTuile(const std::string& word);
    void Clean();
    void InitializeFakeTile(const std::string& localization);
    std::optional<std::vector<std::string>> GetFakeTiles(int count, const std::vector<std::string>& answers = {});
    // The decoy tile to throw next: the first decoy still in play whose text
    // is among the decoys left; `available` tells which tiles are in the grid.
    Tuile* GetFakeTile(const std::function<bool(const Tuile&)>& available = {}) const;
    void RemoveFakeTile(Tuile* tuileToRemove);
    void RemoveAFakeTile();
    engine::Routine ActivateWithLatenessRoutine(float scaleOffsetValue, float speed, std::vector<Tuile*> tuiles);

    // Draws of one decoy before it is left out: a language's whole file may
    // be made of words the answers contain.
    static constexpr int kDecoyDraws = 16;
    // True when the rules could take this decoy for a piece of an answer.
    static bool FitsAnAnswer(const std::string& decoy, const std::vector<std::string>& answers);

    // One decoy per line; "\r\n", "\r" and "\n" all end a line; empty lines dropped.
    static std::vector<std::string> ReadFakeWords(std::string_view text);

    void Awake() override;

private:
    engine::Routine MeasurementRoutine();
    void Remove(Tuile* tuile);

    std::optional<std::vector<std::string>> _currentFakeWords;
    std::vector<Tuile*> _tuiles;
    // The tiles made from decoys, which alone the trash may throw.
    std::vector<Tuile*> _fakeTuiles;
    std::map<std::string, std::vector<std::string>> _fakeTilesDictionnary;
    float _heigthTotal = 0;
    float _widthTotal = 0;
    float _widthAverage = 0;
    bool _isReady = false;
    engine::RoutineHandle _measurement;
};

}  // namespace zorvic
