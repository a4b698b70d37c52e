#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/MonoController.h"
#include "battle/BattleManager.h"
#include "core/State.h"
#include "engine/Vector.h"

namespace engine {
class Camera;
class FrameClock;
class Random;
class SceneObject;
}  // namespace engine

namespace VorlApp {

class AppConnector;
class BattleCamera;
class BattleSceneAttributes;
class GameData;
class GameEvent;
class Unit;
class UnitPositionProvider;
class VfxPool;
struct AudioEvent;
struct Balancing;
struct StageAttributes;
struct TalentAttributes;

// The controller of the battle scene: it opens the HUD and the stage's environment scene,
// creates the battle manager for each level and steps it every frame, reacts to a completed
// stage or a lost battle with the popups, executes the prestige reset, asks for saves, eases
// the game's time scale, fires the Zap and copies the Jellies' health back into the merge
// grid's spawn slots.
class BattleController : public MonoController {
public:
    enum class State : int32_t {
        Init = 0,
        Init_WaitForHud = 1,
        SelectLevel = 2,
        SwitchLevels_WaitForLoadingScreen = 3,
        SwitchLevels_WaitForNew = 4,
        SwitchLevels_RunCalibration_Start = 5,
        SwitchLevels_RunCalibration = 6,
        SwitchLevels_WaitForOld = 7,
        CreateManager = 8,
        RunBattle = 9,
        PauseBattle = 10,
        WaitForUI = 11,
        StartPrestige = 12,
        WaitForPrestige = 13,
        LevelCompleted = 14,
        Shutdown_Start = 15,
        Shutdown_WaitForLoadingScreen = 16,
        WaitForShutdown = 17,
    };

    // Set by event handlers between frames, cleared at the end of every frame.
    enum StateFlag : int32_t {
        EndBattle = 1,
        PauseBattle = 8,
        ContinueBattle = 16,
        UpdatePlayerUnits = 32,
        ExecuteZap = 64,
        StartPrestige = 128,
    };

    // --- settings (set by the scene) -------------------------------------
    engine::SceneObject* ObjectRoot = nullptr;
    float TimeEasingSpeed = 1.0f;
    UnitPositionProvider* PositionProvider = nullptr;
    BattleCamera* UnitCamera = nullptr;
    engine::SceneObject* BenchmarkObjects = nullptr;
    // Where the battle's effect instances come from; none: each level makes a pool of its own.
    VfxPool* Effects = nullptr;
    // Render target names per quality level (Low, Middle, High, Ultra); empty: the screen.
    std::array<std::string, 4> EnvironmentRenderT;
    std::array<std::string, 4> UnitRenderT;
    const AudioEvent* Sfx_BattleStart = nullptr;
    const AudioEvent* Sfx_DefeatedBoss = nullptr;
    const AudioEvent* Sfx_Lose = nullptr;
    // The crack of a Zap the player fired, the buzz of one without energy, the chime of a full
    // charge.
    const AudioEvent* Sfx_Zap = nullptr;
    const AudioEvent* Sfx_ZapNoEnergy = nullptr;
    const AudioEvent* Sfx_ZapEnergyFull = nullptr;
    // Effect templates by name; empty for none.
    std::string Vfx_PlayerUnitSpawn;
    std::string Vfx_PlayerUnitUpgrade;
    std::string Vfx_PlayerUnitDisappear;
    std::string Vfx_EnemyUnitSpawn;
    std::string Vfx_EnemyUnitDisappear;
    std::string Vfx_EnemyBossDisappear;
    std::string Vfx_GoldDrop;
    std::string Vfx_Zap;
    std::string Vfx_AutoZap;
    std::string Vfx_Heal;
    GameEvent* EndBattleEvent = nullptr;
    GameEvent* PauseBattleEvent = nullptr;
    GameEvent* ContinueBattleEvent = nullptr;
    GameEvent* UnitPrimaryAttack = nullptr;
    GameEvent* UnitSecondaryAttack = nullptr;
    const TalentAttributes* UnitDamageMultiplierTalent = nullptr;
    const TalentAttributes* UnitMaxHpMultiplierTalent = nullptr;
    const TalentAttributes* UnitAttackSpeedMultiplierTalent = nullptr;
    const TalentAttributes* AutoZapTalent = nullptr;
    const TalentAttributes* ZapTriggerRateTalent = nullptr;
    const TalentAttributes* ZapRechargeRateTalent = nullptr;
    const TalentAttributes* ZapMaxEnergyTalent = nullptr;
    std::string PlayerUnitLayer = "Ly UnitPlayer";
    std::string EnemyUnitLayer = "Ly UnitEnemy";

    // `random` is the battle's random source (it must outlive the controller). `gameData`
    // none: GameData's instance. `timeClock` is the frame clock whose time scale the
    // controller eases; none leaves the engine's time scale alone.
    explicit BattleController(engine::Random& random, GameData* gameData = nullptr,
                              engine::FrameClock* timeClock = nullptr);
    ~BattleController() override;

    // The layer number of a physics layer name (the two unit layers and "Ly UnitEnemy").
    static int LayerFromName(const std::string& name);

    void Update(const engine::FrameClock& clock) override;

    // One simulation frame: roster from the spawn slots, the Zap, the manager's step, health
    // back into the spawn slots.
    void UpdateBattle();
    std::shared_ptr<VorlApp::State::PopupRequest> RequestStageCompletedPopup(int stageNumber);
    void PrestigeReset(const StageAttributes& stageAttributes);
    // (encounter index, stage index) after skipping `encounterToSkip` encounters from the start.
    std::pair<int, int> CalculateStartEncounter(int encounterToSkip) const;
    void ResetBattle();
    void TriggerSaveGame();
    void PreLoadAssets();
    void UpdateQualitySettings();

    // The Zap, once per frame before the simulation step.
    void HandleZap();
    Unit* GetZapTarget() const;

    // --- read access for the views and the tests ---------------------------
    State GetState() const { return _state; }
    int StateFlags() const { return _stateFlags; }
    BattleManager* Manager() const { return _battleManager; }
    float TimeScaleRamp() const { return _timeScale; }
    const std::optional<std::vector<BattleManager::PlayerUnitEntry>>& PlayerUnits() const {
        return _playerUnits;
    }
    const std::shared_ptr<VorlApp::State::PopupRequest>& Request() const { return _request; }
    int LevelSceneId() const { return _levelSceneId; }
    int HudSceneId() const { return _hudSceneId; }
    int UiSceneId() const { return _uiSceneId; }
    BattleSceneAttributes* CurrentSceneAttributes() const { return _currentSceneAttributes; }
    // The last sound the controller asked for (the audio manager is not built).
    const AudioEvent* LastSound() const { return _lastSound; }
    // Save requests sent so far.
    int NumSaveRequests() const { return _numSaveRequests; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Event handlers: they only set flags (and the Zap position).
    void OnEndBattle();
    void OnPauseBattle();
    void OnContinueBattle();
    void OnMergeGridChanged();
    void OnExecuteZap(engine::Vector2 position);
    void OnStartPrestige();
    // Takes the shared records and subscribes once the application is ready.
    bool TryBind();
    void StepState();
    void FrameTail();
    void LookUpTalents();
    int TalentLevel(const Player::TalentSaveData* talent) const;
    void DestroyObjectRootChildren();
    void DestroyManager();
    void SendTrackingPrestige();
    const StageAttributes* CurrentStageAttributes() const;
    void FillPrestigePopupData();
    void SetState(State state) { _state = state; }

    engine::Random& _random;
    GameData* _gameDataOverride = nullptr;
    engine::FrameClock* _timeClock = nullptr;
    const engine::FrameClock* _frameClock = nullptr;
    bool _bound = false;

    const Balancing* _balancing = nullptr;
    GameData* _gameData = nullptr;
    Player* _playerData = nullptr;
    Player::Battle::Stage* _stageData = nullptr;
    Player::CompoundBoosts* _compoundBoosts = nullptr;
    VorlApp::State* _stateData = nullptr;
    UI* _uiData = nullptr;
    AppConnector* _appConnector = nullptr;

    BattleManager* _battleManager = nullptr;
    State _state = State::Init;
    int _stateFlags = 0;
    float _timeScale = 0.0f;
    int _levelSceneId = -1;
    int _uiSceneId = -1;
    int _hudSceneId = -1;
    BattleSceneAttributes* _currentSceneAttributes = nullptr;
    std::optional<std::vector<BattleManager::PlayerUnitEntry>> _playerUnits;

    Player::TalentSaveData* _talentAutoZap = nullptr;
    Player::TalentSaveData* _talentZapTriggerRate = nullptr;
    Player::TalentSaveData* _talentZapRechargeRate = nullptr;
    Player::TalentSaveData* _talentZapMaxEnergy = nullptr;

    std::shared_ptr<VorlApp::State::PopupRequest> _request;

    int _zapLayer = 0;
    engine::Vector2 _zapPosition;
    float _zapRechargeTime = 0.0f;
    float _autoZapTime = 0.0f;

    bool _executePrestige = false;
    bool _prestigeHeadStart = false;
    bool _loadBattleOnly = false;
    // The encounter a prestige's new run starts at (0 without the head start). The level reset
    // that follows the prestige would put the run back at the stage's first encounter.
    int _prestigeStartEncounter = 0;

    engine::SceneObject* _preloadedAssets = nullptr;
    const AudioEvent* _lastSound = nullptr;
    int _numSaveRequests = 0;
    engine::Camera* _lastEnvCamera = nullptr;
    std::string _lastEnvRT;
    bool _hasLastEnvRT = false;
    bool _warnedNoUnitCamera = false;
    bool _warnedNoEnvironmentLight = false;
    bool _warnedNoUnitLight = false;
};

}  // namespace VorlApp
