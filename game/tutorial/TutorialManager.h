#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ListImage.h"

namespace zorvic {

class Tuile;

// One panel of a step: its card, its texts, its got-it button and arrow.
struct TutorialPanel {
    engine::GameObject* root = nullptr;
    engine::Text* text = nullptr;
    engine::Button* gotIt = nullptr;
    // Where a copy of the highlighted control goes; the root when unset.
    engine::GameObject* slot = nullptr;
    engine::GameObject* arrow = nullptr;
    // The trash step's two pages.
    engine::GameObject* page1 = nullptr;
    engine::GameObject* page2 = nullptr;
    engine::Text* text2 = nullptr;
};

// The first-time guidance: one step at a time over the popup layer, each
// with its own panel; several put a copy of a real control above the dim
// so that it stands out, and tapping the copy does what the control does.
class TutorialManager : public engine::Component {
public:
    engine::Action<> ActivateAction;
    engine::Action<> UnActivateAction;
    engine::Action<>::Handler TemporaryUnactivateAction;

    // Authored with the scene.
    engine::GameObject* _root = nullptr;
    TutorialPanel _general;
    engine::Text* _TextGeneral = nullptr;
    engine::Text* _firstTileText = nullptr;
    // What shows and hides with the first-tile text (its bubble).
    engine::GameObject* _firstTileBubble = nullptr;
    TutorialPanel _life, _clue, _clueVideo, _wrongTile, _noMoreLife, _trash, _shuffle, _endGroup, _bonusVideo;
    // Its got-it button is the way to the tournament home.
    TutorialPanel _tournamentEntry;
    engine::Text* _tournamentEntrySuperlatif = nullptr;
    // Holds the chrono copy; the text is the general panel's.
    TutorialPanel _tournamentFirstGame;
    // Its got-it button takes the bonus, which flies from the bonus text.
    TutorialPanel _createAccount;
    engine::Text* _createAccountBonus = nullptr;
    ListImage _UsefulImageList;

    std::string _FormatTouchFirstTileAdresse = "tutorial.first-tile";
    std::string _FormatGameGoalAdresse = "tutorial.game-goal";
    std::string _FormatLifecounterTitleAdresse = "tutorial.life-counter.title";
    std::string _FormatLifecounterMessageAdresse = "tutorial.life-counter.message";
    std::string _AdresseClueJokerMessage = "tutorial.clue";
    std::string _AdresseClueJokerMessageVideo = "tutorial.clue-video";
    std::string _AdresseWrongTileTitle = "tutorial.wrong-tile.title";
    std::string _AdresseWrongTileMessage = "tutorial.wrong-tile.message";
    std::string _AdresseNoMoreLifeTitle = "tutorial.no-more-life.title";
    std::string _AdresseNoMoreLifeMessage = "tutorial.no-more-life.message";
    std::string _AdresseTrashMessage1 = "tutorial.trash.message1";
    std::string _AdresseTrashMessage2 = "tutorial.trash.message2";
    std::string _AdresseShuffleMessage = "tutorial.shuffle";
    std::string _AdresseEndGroupMessage = "tutorial.end-group";
    std::string _AdresseBonusVideoMessage = "tutorial.bonus-video";
    std::string _AdresseTournamentEntryMessage = "tutorial.tournament-entry";
    std::string _AdressCreateAccount = "tutorial.create-account";
    std::string _NameSpriteClue = "lightbulb-o";
    std::string _NameSpriteClueVideo = "film";
    std::string _NameSpriteTrash = "trash";
    std::string _NameSpriteShuffle = "search";

    static constexpr const char* _colorFormat = "<color={0}>{1}</color>";
    static constexpr const char* _lifeCounterFormat =
        "<uppercase><b><color=\"red\">{0}</color></b></uppercase>\n<size=80%>{1}";
    static constexpr const char* _spriteFormat = "<sprite=\"{0}\" index={1}>";
    static constexpr const char* _boldFormat = "<b>{0}</b>";
    static constexpr const char* _gameGoalSuffix = "\n{0}";
    static constexpr const char* _AdressLockTournament = "tournament.locked-message";
    static constexpr const char* _chronoTextFR =
        "Le chrono est prêt !\nPlus vite vous trouvez toutes les réponses, mieux vous serez classé.";
    static constexpr const char* _chronoTextEN =
        "The stopwatch is ready !\nThe faster you find all the answers, the highest you will be ranked.";
    static constexpr int kCreateAccountBonus = 200;
    static constexpr float kTrashWait = 0.2f;
    // Longest wait for a tile still popping in before it is copied.
    static constexpr float kSettleLimit = 1.0f;

    // Stored flags.
    static bool HasAlreadyShowWrongTile();
    static bool HasAlreadyShowNoMoreLife();
    static bool HasAlreadyShowTournamentEntry();
    static bool HasAlreadyShowBonusVideo();
    static bool FirstTimePlayingTournament();
    static bool HasAlreadyPlayCreateAccountTuto();
    static int FirstLevelToAppearTrash();
    static void SetFirstLevelToAppearTrash(int index);
    bool GameGoalDone() const { return _gameGoalDone; }

    // Wires the events and the got-it buttons; run once.
    void Init();

    void ActivateTouchFirstTileTutorial(Tuile* tuile, engine::Text* Title, engine::Color color);
    void ActivateGameGoal(const std::string& answer, engine::Color color);
    void ActivateLifeCounter(engine::GameObject* heart);
    void ActivateClue(engine::Button* clue);
    void ActivateClueVideo(engine::Button* clue);
    void ActivateWrongTile(Tuile* wrongtile);
    void ActivateNoMoreLife(engine::GameObject* heart);
    void ActivateTrash(engine::Button* trash);
    void ActivateShuffle(engine::Button* shuffle);
    void ActivateEndGroup(engine::GameObject* coin);
    void ActivateBonusVideo(engine::GameObject* button);
    void ActivateTournamentEntry();
    void ActivateTournamentFirstGame(engine::Text* chrono);
    void ActivateCreationAccount();
    void ActivateLockTournament(int lvl);
    void UnActivate();
    engine::Routine AWaiter(float sec, std::function<void()> action);

    // A step is on screen.
    bool IsOpen() const { return _open; }
    // What a player is expected to tap to carry on: the copy or the got-it
    // button of the open step; none when nothing is open (for --autoplay).
    engine::GameObject* ExpectedTap() const;

    // "#rrggbb" of a colour, for <color=...>.
    static std::string HtmlColor(engine::Color color);
    // A look-alike of `source` (pictures and texts, no behaviour) under
    // parent, drawn where and as large as the source is on screen.
    static engine::GameObject* CopyControl(engine::GameObject* source, engine::GameObject* parent);

    void Update() override;

private:
    void Begin(const char* step);
    engine::GameObject* FirstTileShown() const;
    void ShowPanel(TutorialPanel& panel);
    // The copy, tappable: the tap runs `onTap`.
    engine::GameObject* MakeCopy(engine::GameObject* source, engine::GameObject* parent, std::function<void()> onTap);
    void DestroyCopies();
    // Where and as large as the source is on screen.
    static void PlaceCopy(const engine::GameObject& source, engine::GameObject& copy);
    void MoveArrowTo(TutorialPanel& panel, engine::GameObject* target);
    engine::Routine BonusVideoWatch(engine::GameObject* button);
    engine::Routine FirstTileCopyRoutine(engine::Handle<Tuile> real);
    void EndBonusVideo();
    void EnterTournaments();
    void TakeAccountBonus();

    bool _gameGoalDone = false;
    bool _open = false;
    std::vector<engine::Handle<engine::GameObject>> _copies;
    // What each copy shows, in the same order.
    std::vector<engine::Handle<engine::GameObject>> _copySources;
    std::pair<int, int> _screenSize{0, 0};
    int _replaceFrames = 0;
    engine::GameObject* _expected = nullptr;
    // The bonus-video step's real button and where it came from.
    engine::Handle<engine::GameObject> _movedButton;
    engine::GameObject* _movedParent = nullptr;
    int _movedSibling = 0;
    engine::Vec3 _movedPosition{0, 0, 0};
    size_t _movedTapToken = 0;
    bool _movedHasTap = false;
    engine::RoutineHandle _watch;
    bool _trashWaiting = false;
    bool _accountBonusTaken = false;
};

}  // namespace zorvic
