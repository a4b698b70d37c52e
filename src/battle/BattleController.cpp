/*
 * Runs a battle as a state machine stepped once per Update: it loads the HUD and level scenes,
 * builds a BattleManager, simulates the fight and handles popups, prestige and shutdown. Event
 * handlers leave bits in _stateFlags, StepState reads them and FrameTail clears them, so a request
 * lives for one step. Jelly health travels from the merge grid slots into a roster, through the
 * manager and back into the slots. Nothing is stepped until TryBind has found ready game data, and
 * a manager exists only between CreateManager and DestroyManager.
 */
#include "battle/BattleController.h"

#include <algorithm>
#include <cmath>

#include "app/AppConnector.h"
#include "app/Application.h"
#include "app/ApplicationRequests.h"
#include "app/AudioSink.h"
#include "app/GameEvent.h"
#include "balancing/Balancing.h"
#include "balancing/BalancingFunction.h"
#include "balancing/CurrencyBalancing.h"
#include "balancing/MergeSequencesBalancing.h"
#include "balancing/StageBalancing.h"
#include "balancing/TalentAttributes.h"
#include "balancing/TalentsBalancing.h"
#include "balancing/UnitBalancing.h"
#include "balancing/ZapBalancing.h"
#include "battle/BattleCamera.h"
#include "battle/BattleSceneAttributes.h"
#include "battle/BattleTemplates.h"
#include "battle/Unit.h"
#include "battle/UnitAttributes.h"
#include "battle/UnitPositionProvider.h"
#include "core/GameData.h"
#include "core/SavedCount.h"
#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "meta/Prestige.h"
#include "presentation/Camera.h"
#include "presentation/Light.h"

namespace VorlApp {

namespace {

constexpr const char* kHudSceneName = "UIBattleHUD";
constexpr const char* kPauseSceneName = "UIPauseScreen";
constexpr const char* kZapLayerName = "Ly UnitEnemy";

// Physics layers have no engine of their own here: the names keep their fixed numbers so the
// scene settings and the simulation agree on them.
struct LayerName {
    const char* name;
    int number;
};
constexpr LayerName kLayers[] = {
    {"Default", 0},
    {"Ly UnitPlayer", 8},
    {"Ly UnitEnemy", 9},
    {"Ly ProjectileFriendly", 10},
    {"Ly ProjectileEnemy", 11},
};

bool HoldsJelly(const Player::MergeGrid::SlotSaveData& slot) {
    return slot.content == Player::MergeGrid::ContentType::Jelly;
}

}  // namespace

// A null timeClock is allowed: the places that set the time scale check for it, and the battle
// then runs without changing any clock.
BattleController::BattleController(engine::Random& random, GameData* gameData,
                                   engine::FrameClock* timeClock)
    : _random(random), _gameDataOverride(gameData), _timeClock(timeClock) {}

BattleController::~BattleController() = default;

// The match is exact, including case and spaces. An unknown name gives -1, which must not be used
// as a shift count; CreateManager passes it on to the manager unchanged.
int BattleController::LayerFromName(const std::string& name) {
    for (const LayerName& layer : kLayers) {
        if (name == layer.name) {
            return layer.number;
        }
    }
    return -1;
}

void BattleController::Awake() {}

void BattleController::OnDestroy() {
    // The engine's time scale belongs to the battle only while it runs.
    if (_timeClock != nullptr) {
        // A pause or a fresh battle can leave the scale at 0, and whatever uses this clock next
        // would then stand still.
        _timeClock->SetTimeScale(1.0f);
    }
    MonoController::OnDestroy();
}

// Update calls this again each frame until it succeeds. Both failure exits come before the first
// subscription, so a failed attempt can be repeated without subscribing a handler twice.
bool BattleController::TryBind() {
    GameData& data = GameData::Or(_gameDataOverride);
    if (!data.state.appIsReady) {
        return false;
    }
    _gameData = &data;
    _balancing = data.Balancing;
    _playerData = &data.player;
    _stageData = &data.player.battle.stage;
    _compoundBoosts = &data.player.compoundBoosts;
    _stateData = &data.state;
    _uiData = &data.ui;
    _appConnector = Owner() != nullptr ? Owner()->GetComponent<AppConnector>() : nullptr;
    if (_balancing == nullptr || _balancing->Stages == nullptr) {
        engine::LogError("BattleController::Start > no balancing data!");
        return false;
    }

    SubscribeTo(EndBattleEvent, Event::Action::Of<&BattleController::OnEndBattle>(this));
    SubscribeTo(PauseBattleEvent, Event::Action::Of<&BattleController::OnPauseBattle>(this));
    SubscribeTo(ContinueBattleEvent, Event::Action::Of<&BattleController::OnContinueBattle>(this));
    SubscribeTo(*_stateData->mergeGrid.DataChanged,
                Event::Action::Of<&BattleController::OnMergeGridChanged>(this));
    SubscribeTo(*_uiData->zapData.ExecuteZap,
                EventWithData<engine::Vector2>::Action::Of<&BattleController::OnExecuteZap>(this));
    SubscribeTo(*_uiData->StartPrestige,
                Event::Action::Of<&BattleController::OnStartPrestige>(this));
    // Turns the layer number into a bit mask: layer 9 gives 1 << 9 = 512. The max turns an unknown
    // name's -1 into layer 0, because shifting by a negative count is undefined.
    _zapLayer = 1 << std::max(LayerFromName(kZapLayerName), 0);
    _bound = true;
    return true;
}

void BattleController::OnEndBattle() {
    // The handlers note the request and leave the reaction to StepState, so an event raised in the
    // middle of other work cannot switch the state there. The same event raised twice before the
    // next step counts once.
    _stateFlags |= EndBattle;
}
void BattleController::OnPauseBattle() {
    _stateFlags |= PauseBattle;
}
void BattleController::OnContinueBattle() {
    _stateFlags |= ContinueBattle;
}
void BattleController::OnMergeGridChanged() {
    _stateFlags |= UpdatePlayerUnits;
}
void BattleController::OnExecuteZap(engine::Vector2 position) {
    _stateFlags |= ExecuteZap;
    // Overwritten by each request: several taps before the next step become one Zap at the last
    // position.
    _zapPosition = position;
}
void BattleController::OnStartPrestige() {
    _stateFlags |= StartPrestige;
}

// Runs on every bound frame because a talent may get its record later in the game. A record once
// found is kept and not searched for again, so it must stay at the same address for as long as
// this controller uses it.
void BattleController::LookUpTalents() {
    auto lookUp = [this](Player::TalentSaveData*& record, const TalentAttributes* talent) {
        if (record == nullptr && talent != nullptr) {
            record = _playerData->FindTalent(talent->name);
        }
    };
    lookUp(_talentAutoZap, AutoZapTalent);
    lookUp(_talentZapTriggerRate, ZapTriggerRateTalent);
    lookUp(_talentZapRechargeRate, ZapRechargeRateTalent);
    lookUp(_talentZapMaxEnergy, ZapMaxEnergyTalent);
}

// A talent without a record counts as level 0, so the Zap formulas can be called with no special
// case for talents the player does not own.
int BattleController::TalentLevel(const Player::TalentSaveData* talent) const {
    return talent != nullptr ? talent->level : 0;
}

void BattleController::Update(const engine::FrameClock& clock) {
    // Stored before the binding check, because the simulation, the Zap and the time easing read
    // the clock from here instead of receiving it as an argument.
    _frameClock = &clock;
    if (!_bound && !TryBind()) {
        return;
    }
    // The order matters: the Zap code inside StepState reads the talent levels, and FrameTail
    // clears the flags that StepState reacts to, so it has to come last.
    LookUpTalents();
    StepState();
    FrameTail();
}

// Needs the Stages balancing, which TryBind has checked. Callers test the result for null before
// they use it.
const StageAttributes* BattleController::CurrentStageAttributes() const {
    return StageBalancing::GetStageAttributes(*_balancing->Stages, _stageData->stageIndex);
}

// --- the state step ---------------------------------------------------------------------------

void BattleController::StepState() {
    // Without an AppConnector a request gives -1 and isSceneLoaded stays false, so the states that
    // wait for a scene do not move on.
    auto requestScene = [this](const std::string& name) {
        return _appConnector != nullptr ? _appConnector->RequestScene(name) : -1;
    };
    // Callers store the result back over the id they passed in. An id of -1 means there is no
    // scene, and it is not handed to the connector.
    auto removeScene = [this](int id) {
        if (_appConnector != nullptr && id != -1) {
            return _appConnector->RemoveScene(id);
        }
        return -1;
    };
    auto isSceneLoaded = [this](int id) {
        return _appConnector != nullptr && _appConnector->IsSceneLoaded(id);
    };
    // While no loading screen is registered this is false, so the states waiting for the cover
    // keep waiting.
    auto screenIsCovered = [this] {
        return _uiData->loadingScreen != nullptr && _uiData->loadingScreen->screenIsCovered;
    };

    // The switch looks at _state once per call, so a state set inside a case is handled on the
    // next Update and not in the same one.
    switch (_state) {
        case State::Init: {
            if (!_stateData->appHasCustomSceneSetup) {
                // Paired with the decrement in CreateManager, which gives the screen free once the
                // battle is ready. With a custom scene setup neither of the two happens.
                _stateData->numLoadingScreenRequests += 1;
            }
            _hudSceneId = requestScene(kHudSceneName);
            PreLoadAssets();
            const auto& spawnSlots = _playerData->mergeGrid.spawnSlots;
            // IsDefeated is asked only when at least one slot holds a Jelly, since a grid without
            // Jellies has nobody to heal.
            const bool anyJelly = std::any_of(spawnSlots.begin(), spawnSlots.end(), HoldsJelly);
            if (anyJelly && _playerData->mergeGrid.IsDefeated()) {
                // A save made right after a wipe: the Jellies start healed.
                ResetBattle();
            }
            SetState(State::Init_WaitForHud);
            break;
        }

        case State::Init_WaitForHud:
            if (isSceneLoaded(_hudSceneId)) {
                // A custom scene setup brings its own surroundings, so the states that unload and
                // load a level scene are skipped on the way in.
                SetState(_stateData->appHasCustomSceneSetup
                             ? State::SwitchLevels_RunCalibration_Start
                             : State::SwitchLevels_WaitForLoadingScreen);
            }
            break;

        case State::SelectLevel:
            if (_executePrestige) {
                // The prestige overlay already covers the screen.
                DestroyObjectRootChildren();
                if (_appConnector != nullptr) {
                    _appConnector->SendEvent(Application::EventTriggerHotResume{});
                }
                _levelSceneId = removeScene(_levelSceneId);
                // UpdateQualitySettings dereferences this pointer every frame, so it has to be
                // cleared together with the level it was looked up in.
                _currentSceneAttributes = nullptr;
                SetState(State::SwitchLevels_WaitForOld);
            } else {
                _stateData->numLoadingScreenRequests += 1;
                SetState(State::SwitchLevels_WaitForLoadingScreen);
            }
            break;

        case State::SwitchLevels_WaitForLoadingScreen:
            // The teardown waits for the cover, so the player does not see the old level and its
            // units vanish.
            if (screenIsCovered()) {
                DestroyObjectRootChildren();
                if (_appConnector != nullptr) {
                    _appConnector->SendEvent(Application::EventTriggerHotResume{});
                }
                _levelSceneId = removeScene(_levelSceneId);
                _currentSceneAttributes = nullptr;
                SetState(State::SwitchLevels_WaitForOld);
            }
            break;

        case State::SwitchLevels_WaitForOld: {
            // Waiting until nothing is unloading keeps the old level's objects out of the way when
            // RunCalibration_Start searches by type for the new level's BattleSceneAttributes.
            if (_appConnector != nullptr && _appConnector->IsAnySceneUnloading()) {
                break;
            }
            const StageEnvironmentAttributes* environment =
                StageBalancing::GetStageEnvironmentAttributes(*_balancing->Stages,
                                                              _stageData->stageIndex);
            const std::string_view sceneName =
                environment != nullptr
                    ? StageBalancing::GetEnvironmentSceneName(environment->Environment)
                    : std::string_view{};
            // An empty name covers two cases: the stage has no environment entry, or its
            // environment has no scene name.
            if (sceneName.empty()) {
                // Without an environment the fight still runs, on a bare battlefield.
                engine::LogError("BattleController::Update > no environment scene for stage " +
                                 std::to_string(_stageData->stageIndex + 1) + "!");
                SetState(State::SwitchLevels_RunCalibration_Start);
                break;
            }
            _levelSceneId = requestScene(std::string(sceneName));
            _stateData->activeSceneId = _levelSceneId;
            SetState(State::SwitchLevels_WaitForNew);
            break;
        }

        case State::SwitchLevels_WaitForNew:
            if (isSceneLoaded(_levelSceneId)) {
                SetState(State::SwitchLevels_RunCalibration_Start);
            }
            break;

        case State::SwitchLevels_RunCalibration_Start:
            // Looked up only now, when the level scene has finished loading. It stays null when
            // there is no owner or no scene manager, and UpdateQualitySettings then leaves the
            // lights alone.
            _currentSceneAttributes =
                Owner() != nullptr && Owner()->Manager() != nullptr
                    ? Owner()->Manager()->FindObjectOfType<BattleSceneAttributes>()
                    : nullptr;
            // The benchmark objects are active only for the calibration. With isCalibrationRunning
            // false, the next state switches them off again one step later.
            if (BenchmarkObjects != nullptr) {
                BenchmarkObjects->SetActive(true);
            } else {
                engine::LogWarning("BattleController::Update > no benchmark objects set!");
            }
            // The quality calibration is not part of this game yet: nobody answers the
            // request and `isCalibrationRunning` stays false.
            if (_stateData->qualitySettings.StartCalibration != nullptr) {
                _stateData->qualitySettings.StartCalibration->Raise();
            }
            SetState(State::SwitchLevels_RunCalibration);
            break;

        case State::SwitchLevels_RunCalibration:
            if (!_stateData->qualitySettings.isCalibrationRunning) {
                if (BenchmarkObjects != nullptr) {
                    BenchmarkObjects->SetActive(false);
                }
                SetState(State::CreateManager);
            }
            break;

        case State::CreateManager: {
            if (PositionProvider != nullptr) {
                PositionProvider->Init();
            }
            const StageAttributes* stage = CurrentStageAttributes();
            // Leaving without SetState keeps the state as it is, so the same check is made again
            // on the next frame until both a stage and an owner are there.
            if (stage == nullptr || Owner() == nullptr) {
                engine::LogError("BattleController::Update > no stage to play!");
                break;
            }
            // The manager lives as a component on this controller's own object. DestroyManager has
            // to remove it before this state is entered again, or a second one would be added
            // beside it.
            _battleManager = Owner()->AddComponent<BattleManager>();
            BattleManager::InitContext context;
            context.stageAttributes = stage;
            context.sceneAttributes = _currentSceneAttributes;
            context.unitPositions = PositionProvider;
            context.objectRoot = ObjectRoot;
            context.playerUnitLayer = LayerFromName(PlayerUnitLayer);
            context.enemyUnitLayer = LayerFromName(EnemyUnitLayer);
            context.sfx_defeatedBoss = Sfx_DefeatedBoss;
            context.sfx_lose = Sfx_Lose;
            context.vfx_playerUnitSpawn = Vfx_PlayerUnitSpawn;
            context.vfx_playerUnitUpgrade = Vfx_PlayerUnitUpgrade;
            context.vfx_playerUnitDestroy = Vfx_PlayerUnitDisappear;
            context.vfx_enemyUnitSpawn = Vfx_EnemyUnitSpawn;
            context.vfx_enemyUnitDestroy = Vfx_EnemyUnitDisappear;
            context.vfx_enemyBossDestroy = Vfx_EnemyBossDisappear;
            context.vfx_goldDrop = Vfx_GoldDrop;
            context.vfx_zap = Vfx_Zap;
            context.vfx_autoZap = Vfx_AutoZap;
            context.vfx_heal = Vfx_Heal;
            context.UnitMaxHpMultiplier = UnitMaxHpMultiplierTalent;
            context.UnitDamageMultiplier = UnitDamageMultiplierTalent;
            context.UnitAttackSpeedMultiplier = UnitAttackSpeedMultiplierTalent;
            context.UnitPrimaryAttack = UnitPrimaryAttack;
            context.UnitSecondaryAttack = UnitSecondaryAttack;
            context.random = &_random;
            context.gameData = _gameData;
            context.vfxPool = Effects;
            // The context has to be complete by this call. It points the manager at this
            // controller's random source and game data, so the manager shares them with the
            // controller.
            _battleManager->Init(context);
            // A new level's battle is not lost. A prestige taken while the old battle was being
            // lost (its Jellies falling, its game-over popup not yet asked for) left the defeat
            // on, and a lost battle takes no new Jellies from the grid: the new run's battle
            // would have stood without Jellies until the game was started again.
            _stateData->battle.isDefeated = false;

            // FrameTail eases the time scale up from this value, so a new battle starts from a
            // standstill and speeds up.
            _timeScale = 0.0f;
            // Whatever covers the screen is released here: the loading screen by dropping its
            // request, the prestige overlay by raising PrestigeFinished.
            if (!_stateData->appHasCustomSceneSetup && !_executePrestige) {
                _stateData->numLoadingScreenRequests -= 1;
            } else if (_executePrestige) {
                _uiData->PrestigeFinished->Raise();
                // Cleared only here, because SelectLevel and ResetBattle both read it on the way
                // to this state to tell a prestige from an ordinary change of level.
                _executePrestige = false;
                _prestigeHeadStart = false;
            }
            _lastSound = Sfx_BattleStart;
            AudioSink::Shared().PlayOneShot(Sfx_BattleStart);
            SetState(State::RunBattle);
            break;
        }

        case State::RunBattle: {
            // The simulation runs before the control state is read, so a win or a loss that
            // happens in this frame is handled in this frame.
            UpdateBattle();
            if (_battleManager == nullptr) {
                break;
            }
            switch (_battleManager->battleControlState) {
                case BattleManager::BattleControlState::StageCompleted:
                    // Stage numbers are one above the index: index 0 is stage 1. The returned
                    // request is the same object that sits in the popup queue, so WaitForUI sees
                    // the answer through it.
                    _request = RequestStageCompletedPopup(_stageData->stageIndex + 1);
                    SetState(State::WaitForUI);
                    break;
                case BattleManager::BattleControlState::Lost:
                    // Makes LevelCompleted restart the fight with the same level scene and manager
                    // instead of going through SelectLevel and loading a level.
                    _loadBattleOnly = true;
                    IncrementSavedCount(_playerData->statistic.numberOfTimesLost);
                    IncrementSavedCount(_playerData->battle.timesDefeatedInRun);
                    _request = std::make_shared<VorlApp::State::PopupRequest>(
                        UI::PopupID::GameOver, std::function<void()>{});
                    _stateData->popupRequests.push_back(_request);
                    SetState(State::WaitForUI);
                    break;
                case BattleManager::BattleControlState::Running:
                    // The order of these checks is the priority when several requests arrive in
                    // one frame: prestige, end, pause, then exit. Flags that lose are dropped by
                    // FrameTail, while exitBattle is plain state data that is not cleared there.
                    if ((_stateFlags & StartPrestige) != 0) {
                        // The callback captures this controller, so it must not be run after the
                        // controller is gone.
                        _request = std::make_shared<VorlApp::State::PopupRequest>(
                            UI::PopupID::Prestige, [this] { FillPrestigePopupData(); });
                        _stateData->popupRequests.push_back(_request);
                        SetState(State::WaitForUI);
                    } else if ((_stateFlags & EndBattle) != 0) {
                        SetState(State::Shutdown_Start);
                    } else if ((_stateFlags & PauseBattle) != 0) {
                        _uiSceneId = requestScene(kPauseSceneName);
                        SetState(State::PauseBattle);
                    } else if (_stateData->battle.exitBattle) {
                        SetState(State::Shutdown_Start);
                    }
                    break;
            }
            break;
        }

        case State::PauseBattle:
            // The battle is stepped even while paused, with the time scale held at 0. A grid
            // change made meanwhile would otherwise miss the roster, because its flag is cleared
            // at the end of the frame.
            UpdateBattle();
            // When continue and end arrive in the same frame, continue wins.
            if ((_stateFlags & ContinueBattle) != 0) {
                _uiSceneId = removeScene(_uiSceneId);
                SetState(State::RunBattle);
            } else if ((_stateFlags & EndBattle) != 0) {
                TriggerSaveGame();
                _uiSceneId = removeScene(_uiSceneId);
                SetState(State::Shutdown_Start);
            } else if (_stateData->battle.exitBattle) {
                SetState(State::Shutdown_Start);
            }
            break;

        case State::WaitForUI:
            if (_request == nullptr) {
                SetState(State::RunBattle);
                break;
            }
            if (_request->id == UI::PopupID::Prestige) {
                // The fight stands still while the player decides.
                if (_request->result.has_value()) {
                    switch (*_request->result) {
                        case VorlApp::State::PopupRequest::Result::Confirmed:
                            // Set before StartPrestige because the flag steers the whole rebuild:
                            // SelectLevel skips the loading screen request, and ResetBattle keeps
                            // the encounter that the prestige chose.
                            _executePrestige = true;
                            SetState(State::StartPrestige);
                            break;
                        // Accepted differs from Confirmed by the head start: PrestigeReset then
                        // derives gold, Jelly levels and the starting stage from the progress
                        // made, instead of beginning at the first encounter with the initial gold.
                        case VorlApp::State::PopupRequest::Result::Accepted:
                            _executePrestige = true;
                            _prestigeHeadStart = true;
                            SetState(State::StartPrestige);
                            break;
                        case VorlApp::State::PopupRequest::Result::Declined:
                            SetState(State::RunBattle);
                            break;
                    }
                    _request.reset();
                }
            } else {
                // Behind a stage-completed or game-over popup the simulation goes on, unlike
                // behind the prestige popup.
                UpdateBattle();
                // A stage-completed or game-over popup answered in any way (confirmed, or
                // accepted with the video's extra reward) ends the level; waiting for the one
                // answer "confirmed" would freeze the battle behind an accepted popup forever.
                if (_request->result.has_value()) {
                    _request.reset();
                    SetState(State::LevelCompleted);
                }
            }
            break;

        case State::StartPrestige: {
            // Tracking has to come first: it reports the stage, gold and defeat count of the run
            // that is ending, and PrestigeReset overwrites them. The save follows the reset so
            // that it stores the new run.
            SendTrackingPrestige();
            if (const StageAttributes* stage = CurrentStageAttributes()) {
                PrestigeReset(*stage);
            }
            _uiData->ExecutePrestige->Raise(_prestigeHeadStart);
            TriggerSaveGame();
            SetState(State::WaitForPrestige);
            break;
        }

        case State::WaitForPrestige:
            if (_uiData->prestigeLoadingScreenIsActive) {
                // The flag is used up here, so the next prestige waits for its own overlay instead
                // of passing on a leftover signal.
                _uiData->prestigeLoadingScreenIsActive = false;
                SetState(State::LevelCompleted);
            }
            break;

        case State::LevelCompleted:
            if (_loadBattleOnly) {
                _loadBattleOnly = false;
                ResetBattle();
                if (_battleManager != nullptr) {
                    // Without this, RunBattle could read the old Lost again and ask for another
                    // game-over popup.
                    _battleManager->battleControlState = BattleManager::BattleControlState::Running;
                }
                SetState(State::RunBattle);
            } else {
                ResetBattle();
                // SelectLevel leads back to CreateManager, which adds a fresh manager, so the old
                // one has to go first.
                DestroyManager();
                SetState(State::SelectLevel);
            }
            break;

        case State::Shutdown_Start:
            _stateData->numLoadingScreenRequests += 1;
            SetState(State::Shutdown_WaitForLoadingScreen);
            break;

        case State::Shutdown_WaitForLoadingScreen:
            if (screenIsCovered()) {
                // Gives back the request made in Shutdown_Start. It is held until the screen is
                // covered, so the scenes are cleared out of sight.
                _stateData->numLoadingScreenRequests -= 1;
                if (_appConnector != nullptr) {
                    _appConnector->ClearRequestedScenes();
                    _appConnector->SendEvent(BattleControllerRequests::ExitBattle{});
                }
                SetState(State::WaitForShutdown);
            }
            break;

        // The last state: nothing in StepState leads out of it. Update still runs FrameTail until
        // the controller is destroyed.
        case State::WaitForShutdown:
            break;
    }
}

void BattleController::FrameTail() {
    UpdateQualitySettings();

    if (_balancing->Prestige != nullptr) {
        if (const StageAttributes* stage = CurrentStageAttributes()) {
            // The reward is a whole number: converted exactly, as the stage Bolts are, so that
            // the balance stays whole (the double conversion is a millionth short from 1000 on).
            _uiData->prestigeUIData.bolts = ExactBigInt(Prestige::GetBoltsReward(
                *_balancing->Prestige, *stage, _stageData->stageIndex + 1,
                _stageData->encounterIndex + 1, _playerData->battle.numCompletedEncounters));
        }
    }

    // Cleared whether or not the current state looked at the flags, so a request made in a state
    // that ignores it is dropped and does not fire later. This must stay behind StepState.
    _stateFlags = 0;

    // A paused battle holds still like one behind a video, and eases back in when it resumes.
    if (_stateData->adIsPlaying || _state == State::PauseBattle) {
        // Resetting the easing position as well as the clock makes the battle start again from a
        // standstill afterwards, instead of jumping back to full speed.
        _timeScale = 0.0f;
        if (_timeClock != nullptr) {
            _timeClock->SetTimeScale(0.0f);
        }
    } else {
        // The easing has to use unscaled time: at a time scale of 0 the scaled frame time is 0
        // too, and the battle would never get moving again.
        const float unscaled = _frameClock != nullptr ? _frameClock->UnscaledDeltaTime() : 0.0f;
        // This is the position on the easing curve, not the speed itself. With a TimeEasingSpeed
        // of 2, a frame of 0.1 s moves it by 0.2, so the full way takes half a second.
        _timeScale = std::clamp(_timeScale + TimeEasingSpeed * unscaled, 0.0f, 1.0f);
        const float t = _timeScale;
        // A smoothstep curve, flat at both ends: t = 0.25 gives 0.0625 * 2.5 = about 0.16, t = 0.5
        // gives 0.5 and t = 1 gives 1.
        const float eased = t * t * (3.0f - 2.0f * t);
        if (_timeClock != nullptr) {
            // The game speed is applied after the easing, so the ramp takes equally long at any
            // speed: halfway at speed 2 the scale is 0.5 * 2 = 1.
            _timeClock->SetTimeScale(eased * _stateData->battle.gameSpeed);
        }
    }
}

// --- one simulation frame ---------------------------------------------------------------------

void BattleController::UpdateBattle() {
    if (_battleManager == nullptr || _frameClock == nullptr) {
        return;
    }
    Player::MergeGrid& grid = _playerData->mergeGrid;
    // The roster is built on the first step after ResetBattle and again when the grid has changed.
    // Between those it is kept, and the manager works on the same entries frame after frame.
    // During a defeat a grid change does not rebuild it.
    if (!_playerUnits.has_value() ||
        ((_stateFlags & UpdatePlayerUnits) != 0 && !_stateData->battle.isDefeated)) {
        std::vector<BattleManager::PlayerUnitEntry> entries;
        for (const Player::MergeGrid::SlotSaveData& slot : grid.spawnSlots) {
            if (!HoldsJelly(slot)) {
                continue;
            }
            BattleManager::PlayerUnitEntry entry;
            entry.id = slot.id;
            // The slot holds the health written back by the previous step, so rebuilding the
            // roster in the middle of a fight does not heal anybody.
            entry.hp = slot.currentHp;
            entry.level = slot.level;
            entry.type = UnitType::Jelly;
            entry.wasMerged = slot.wasMerged;
            entries.push_back(entry);
        }
        _playerUnits = std::move(entries);
    }

    // Comes before the manager's step, so the target is picked from where the units stood at the
    // end of the last step, and the Zap is handed over before they move on.
    HandleZap();
    _battleManager->UpdateBattle(*_playerUnits, *_frameClock);

    std::vector<float>& percentages = _uiData->battle.SpawnedJellyHealthPercentages;
    // Rebuilt from scratch each frame. Entries without a matching Jelly slot, or with a maximum of
    // 0, add nothing, so the list can be shorter than the roster and must not be indexed by it.
    percentages.clear();
    for (const BattleManager::PlayerUnitEntry& entry : *_playerUnits) {
        for (Player::MergeGrid::SlotSaveData& slot : grid.spawnSlots) {
            // Only into the Jelly the entry was made from: a slot emptied or refilled with
            // something else since the roster was built keeps its own numbers.
            if (slot.id != entry.id || !HoldsJelly(slot)) {
                continue;
            }
            slot.currentHp = entry.hp;
            // Guards the division below. The health itself has already been written back, so a
            // slot with a maximum of 0 loses only its percentage.
            if (slot.maxHp != VorlLib::BigInt(0)) {
                percentages.push_back(static_cast<float>(slot.currentHp / slot.maxHp));
            }
            break;
        }
    }
}

// --- the Zap ----------------------------------------------------------------------------------

void BattleController::HandleZap() {
    if (_battleManager == nullptr || _balancing->Zap == nullptr) {
        return;
    }
    const ZapBalancing& zap = *_balancing->Zap;
    // Scaled time: both Zap timers and the recharge stand still while the battle's time scale is
    // 0.
    const float dt = _frameClock != nullptr ? _frameClock->DeltaTime() : 0.0f;
    // Both kinds of Zap take their strength from the highest Jelly level in the merge grid, so
    // merging makes them stronger.
    const int zapLevel = _playerData->mergeGrid.GetMaxJellyLvl();
    float& energy = _playerData->zap.currentZapEnergy;

    const float secondsPerAutoZap = _compoundBoosts->secondsPerAutoZap;
    // An interval of 0 or less means there is no auto Zap. The timer keeps counting while the
    // tutorial holds the battle, so an overdue auto Zap goes off as soon as that hold ends.
    if (secondsPerAutoZap > 0.0f && secondsPerAutoZap <= _autoZapTime &&
        !_stateData->tutorialData.pauseBattle) {
        const double strength =
            _compoundBoosts->zapDamageMultiplier *
            ZapBalancing::CalcAutoZapStrength(zap, TalentLevel(_talentAutoZap), zapLevel);
        // An auto Zap names no target and costs no energy. Its result is not looked at, so the
        // timer starts again whatever the manager answers.
        _battleManager->UseZap(static_cast<float>(strength), true, nullptr);
        _autoZapTime = 0.0f;
    }

    const float maxEnergy =
        ZapBalancing::CalculateZapMaxEnergy(zap, TalentLevel(_talentZapMaxEnergy));
    const float cost = ZapBalancing::CalculateZapEnergyCost(zap);
    if ((_stateFlags & ExecuteZap) != 0 && cost > energy) {
        AudioSink::Shared().PlayOneShot(Sfx_ZapNoEnergy);
    }
    // In a frame with an affordable Zap request the recharge branch is not reached. A request that
    // is too expensive does not stop the recharge.
    if ((_stateFlags & ExecuteZap) != 0 && cost <= energy) {
        Unit* target = GetZapTarget();
        const double strength = _compoundBoosts->zapDamageMultiplier *
                                ZapBalancing::CalculateZapStrength(zap, zapLevel);
        // Energy, usage count and recharge delay change only when the manager reports that the Zap
        // took place. A refused Zap costs the player nothing.
        if (_battleManager->UseZap(static_cast<float>(strength), false, target)) {
            AudioSink::Shared().PlayOneShot(Sfx_Zap);
            IncrementSavedCount(_playerData->statistic.numZapUsages);
            energy -= cost;
            // Restarts the delay: energy starts to return only when CalculateZapRechargeDelay
            // seconds have passed without another successful Zap.
            _zapRechargeTime = 0.0f;
        }
    } else if (energy < maxEnergy &&
               _zapRechargeTime >= ZapBalancing::CalculateZapRechargeDelay(zap)) {
        // The rate is per second, so a rate of 2 over a frame of 0.05 s adds 0.1 energy.
        energy +=
            ZapBalancing::CalculateZapEnergyRechargeRate(zap, TalentLevel(_talentZapRechargeRate)) *
            dt;
    }
    // The timers advance after they have been tested, so a timer reset above already contains this
    // frame's time when the next frame tests it.
    _zapRechargeTime += dt;
    _autoZapTime += dt;

    // The UI data still holds the energy of the previous frame here, so the sound plays only in
    // the frame that reaches the maximum: 9.95 before and 10 now out of 10 plays it, 10 and 10
    // does not. The copy below has to stay after this test.
    if (energy >= maxEnergy && _uiData->zapData.currentZapEnergy < maxEnergy &&
        _playerData->HasFeature(Player::UnlockedFeatures::Zap)) {
        AudioSink::Shared().PlayOneShot(Sfx_ZapEnergyFull);
    }
    _uiData->zapData.currentZapEnergy = energy;
    _uiData->zapData.triggerRate =
        ZapBalancing::CalculateZapButtonTriggerRate(zap, TalentLevel(_talentZapTriggerRate));
    _uiData->zapData.maxZapEnergy = maxEnergy;
}

// Returns null when there is no camera or manager, or when no living enemy lies under the finger.
// HandleZap passes that null on to the manager, which decides whether the Zap happens.
Unit* BattleController::GetZapTarget() const {
    if (UnitCamera == nullptr || _battleManager == nullptr) {
        return nullptr;
    }
    // The ray from the unit camera through the finger meets the battlefield plane here; it hits
    // the living Bot whose circle holds that point (the nearest centre when circles overlap).
    const engine::Vector3 point = UnitCamera->ViewportToBattlefield(_zapPosition);
    Unit* hit = nullptr;
    float best = 0.0f;
    for (Unit* unit : _battleManager->Units()) {
        if (unit->InitialFaction() != UnitFaction::Enemy || !unit->IsAlive()) {
            continue;
        }
        // A unit without balancing gets radius 0 and is hit only when the point falls exactly on
        // its centre.
        const float radius = unit->Balancing() != nullptr ? unit->Balancing()->radius : 0.0f;
        const engine::Vector3 at = unit->Position();
        // Depth is left out: the finger's point lies on the plane z = 0, and only x and y decide.
        const float dx = point.x - at.x;
        const float dy = point.y - at.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // With two circles of radius 1.2 and the finger 1.0 from one centre and 0.5 from the
        // other, the second is hit. At equal distance the unit that comes first in the list is
        // kept.
        if (distance <= radius && (hit == nullptr || distance < best)) {
            hit = unit;
            best = distance;
        }
    }
    return hit;
}

// --- popups, prestige, saving -----------------------------------------------------------------

std::shared_ptr<VorlApp::State::PopupRequest> BattleController::RequestStageCompletedPopup(
    int stageNumber) {
    Player::Battle::Stage& stageData = *_stageData;
    // The victory being paid counts: the first completion of a stage is the one that earns the
    // first-time multiplier.
    const VorlLib::BigInt bolts = StageBalancing::CalcStageBoltRewards(
        *_balancing->Stages, stageNumber, stageData.GetNumStageVictories(stageNumber) + 1,
        _playerData->battle.numPrestigeConverts);
    // The reward is captured by value because the callback counts the victory and moves the stage
    // index on, so working it out in there would use different numbers.
    auto request = std::make_shared<VorlApp::State::PopupRequest>(
        UI::PopupID::StageCompleted, [this, stageNumber, bolts] {
            Player& player = *_playerData;
            // Has to come before the stage index goes up, so that the victory is credited to the
            // stage just won.
            player.battle.stage.CountStageVictory(player.battle.stage.stageIndex + 1);
            IncrementSavedCount(player.statistic.completedStages);
            player.hasCompletedTutorial = true;
            IncrementSavedCount(player.battle.numCompletedStagesInRun);
            player.battle.stage.stageIndex += 1;

            const TalentAttributes* talent = nullptr;
            if (_balancing->Talents != nullptr) {
                for (const TalentsBalancing::TalentEntry& entry : _balancing->Talents->Talents) {
                    if (entry.RequiredStage == stageNumber) {
                        // The victory was counted a few lines above, so the first win reads 1 here
                        // and shows the talent. A replay reads 2 or more and shows none.
                        if (player.battle.stage.GetNumStageVictories(entry.RequiredStage) <= 1) {
                            talent = entry.TalentAttributes;
                        }
                        break;
                    }
                }
            }
            _uiData->stageCompleteUIData.talent = talent;
            _uiData->stageCompleteUIData.stageNumber = stageNumber;
            _uiData->stageCompleteUIData.bolts = bolts;
            // The Bolts are paid when the callback runs, not when the popup is requested.
            player.currencies.bolts += bolts;
        });
    _stateData->popupRequests.push_back(request);
    return request;
}

// Uses the same Prestige formulas and inputs as PrestigeReset, so the popup shows what the head
// start will grant. A change to one has to be made in the other as well.
void BattleController::FillPrestigePopupData() {
    const StageAttributes* stage = CurrentStageAttributes();
    if (_balancing->Prestige == nullptr || stage == nullptr) {
        return;
    }
    const PrestigeBalancing& prestige = *_balancing->Prestige;
    const int stageNumber = _stageData->stageIndex + 1;
    const int encounterNumber = _stageData->encounterIndex + 1;
    const int total = _playerData->battle.numCompletedEncounters;
    const int initialLevel = _stateData->mergeGrid.initialCardLvl;
    UIPrestigePopupUIData& data = _uiData->prestigePopupUIData;
    data.gold = Prestige::CalculateGoldHeadStart(prestige, *stage, stageNumber, encounterNumber,
                                                 total, initialLevel);
    const std::array<int, 3> levels = Prestige::CalculateJellyLevelsHeadStart(
        prestige, *stage, stageNumber, encounterNumber, total, initialLevel);
    data.jellyLevels.assign(levels.begin(), levels.end());
    const auto [encounter, stageIndex] =
        CalculateStartEncounter(Prestige::CalculateNumberOfEncountersToSkip(
            prestige, *stage, stageNumber, encounterNumber, total));
    // The calculation works with indices from 0, while the popup shows numbers from 1.
    data.stage = stageIndex + 1;
    data.encounter = encounter + 1;
}

// Returns the encounter index first and the stage index second. With 10 encounters per stage,
// skipping 25 leaves 15 after stage 0 and 5 after stage 1, which gives {5, 2}. Skipping exactly 10
// gives {0, 1}, the start of the next stage. Zero or less gives {0, 0}.
std::pair<int, int> BattleController::CalculateStartEncounter(int encounterToSkip) const {
    int stageIndex = 0;
    while (encounterToSkip > 0) {
        const StageAttributes* stage =
            StageBalancing::GetStageAttributes(*_balancing->Stages, stageIndex);
        // A stage without encounters would never be left.
        if (stage == nullptr || stage->NumEncounters <= 0 ||
            encounterToSkip < stage->NumEncounters) {
            break;
        }
        encounterToSkip -= stage->NumEncounters;
        stageIndex += 1;
    }
    return {std::max(encounterToSkip, 0), stageIndex};
}

void BattleController::PrestigeReset(const StageAttributes& stageAttributes) {
    Player& player = *_playerData;
    Player::Battle& battle = player.battle;
    // The progress is copied before anything is reset, since the reward and head start formulas
    // below need the old run's numbers while the fields themselves are being overwritten.
    const int stageNumber = battle.stage.stageIndex + 1;
    const int encounterNumber = battle.stage.encounterIndex + 1;
    const int total = battle.numCompletedEncounters;

    battle.numCompletedStagesInRun = 0;
    battle.timesDefeatedInRun = 0;
    IncrementSavedCount(battle.numPrestigeConverts);

    if (_balancing->Prestige != nullptr) {
        const PrestigeBalancing& prestige = *_balancing->Prestige;
        // Bolts are added to what the player owns and survive the prestige, while gold is replaced
        // below.
        player.currencies.bolts += ExactBigInt(Prestige::GetBoltsReward(
            prestige, stageAttributes, stageNumber, encounterNumber, total));
        if (_prestigeHeadStart) {
            const int initialLevel = _stateData->mergeGrid.initialCardLvl;
            player.currencies.gold = Prestige::CalculateGoldHeadStart(
                prestige, stageAttributes, stageNumber, encounterNumber, total, initialLevel);
            const std::array<int, 3> levels = Prestige::CalculateJellyLevelsHeadStart(
                prestige, stageAttributes, stageNumber, encounterNumber, total, initialLevel);
            // Handed over through the shared state: this controller only stores the levels and
            // does not touch the grid's slots.
            _stateData->mergeGrid.prestigeHeadStartLevels =
                std::vector<int32_t>(levels.begin(), levels.end());
            const auto [encounter, stageIndex] =
                CalculateStartEncounter(Prestige::CalculateNumberOfEncountersToSkip(
                    prestige, stageAttributes, stageNumber, encounterNumber, total));
            battle.stage.encounterIndex = encounter;
            battle.stage.stageIndex = stageIndex;
        }
    }
    // Also serves as the fallback when a head start was chosen but there is no prestige balancing
    // to work it out from.
    if (!_prestigeHeadStart || _balancing->Prestige == nullptr) {
        player.currencies.gold = _balancing->currencies != nullptr
                                     ? VorlLib::BigInt(_balancing->currencies->InitialGold)
                                     : VorlLib::BigInt(0);
        battle.stage.encounterIndex = 0;
        battle.stage.stageIndex = 0;
    }

    player.progression.maxSeenJellyLevel = 0;
    player.statistic.ResetCardLevels();
    battle.numCompletedEncounters = 0;
    // Kept separately because ResetBattle runs later, while the level is rebuilt, and resets the
    // battle data. It puts the encounter back from this copy.
    _prestigeStartEncounter = battle.stage.encounterIndex;
}

// Must run before PrestigeReset. The prestige count it sends therefore does not yet include the
// prestige being taken.
void BattleController::SendTrackingPrestige() {
    if (_appConnector == nullptr) {
        return;
    }
    const Player& player = *_playerData;
    const StageAttributes* stage = CurrentStageAttributes();
    // At least 1, because it divides the encounter index below. The stage is sent with its
    // progress as a fraction: stage index 2 at encounter index 5 of 10 gives 3 + 0.5 = 3.5.
    const int numEncounters = stage != nullptr ? std::max(stage->NumEncounters, 1) : 1;
    const VorlLib::BigInt& gold = player.currencies.gold;
    Application::TrackingEvent tracking;
    tracking.name = "prestige";
    tracking.data = {
        {"stage",
         static_cast<float>(_stageData->stageIndex + 1) +
             static_cast<float>(_stageData->encounterIndex) / static_cast<float>(numEncounters)},
        {"defeat_count", player.battle.timesDefeatedInRun},
        {"max_jelly_level", player.progression.maxSeenJellyLevel},
        {"gold_mantissa", static_cast<int32_t>(gold.mantissa)},
        {"gold_exponent", static_cast<int32_t>(gold.exponent)},
        {"gold_fraction", static_cast<int32_t>(gold.fraction)},
        {"gold", gold.ToString()},
        {"headstart", _prestigeHeadStart},
        {"prestige_count", player.battle.numPrestigeConverts},
    };
    _appConnector->SendEvent(tracking);
}

void BattleController::ResetBattle() {
    _playerData->battle.Reset();
    if (_executePrestige) {
        // The level is rebuilt for a prestige's new run: it starts where the prestige put it
        // (the head start's encounter), not at the stage's first encounter.
        _playerData->battle.stage.encounterIndex = _prestigeStartEncounter;
    }
    // Jellies waiting in the regular slots are healed as well as those in the spawn slots.
    for (auto* slots : {&_playerData->mergeGrid.spawnSlots, &_playerData->mergeGrid.regularSlots}) {
        for (Player::MergeGrid::SlotSaveData& slot : *slots) {
            slot.currentHp = slot.maxHp;
        }
    }
    // An empty roster makes the next UpdateBattle build a new one from the healed slots, even
    // without a grid change and even while the battle still counts as lost.
    _playerUnits.reset();
    // Saved last, so that the save contains the reset battle and the healed slots.
    TriggerSaveGame();
}

void BattleController::TriggerSaveGame() {
    if (!_playerData->hasCompletedTutorial) {
        return;  // nothing is saved from the battle before the first stage is won
    }
    if (_appConnector != nullptr) {
        _appConnector->SendEvent(Application::EventTriggerSave{});
    }
    // Counts the requests that got past the tutorial check, including those made without a
    // connector to send them to.
    _numSaveRequests += 1;
}

// Builds one object per battle prefab in the listed merge sequences before the fight starts. The
// test on _preloadedAssets makes sure this is done once.
void BattleController::PreLoadAssets() {
    if (Owner() == nullptr || Owner()->Manager() == nullptr ||
        _balancing->MergeSequences == nullptr || _preloadedAssets != nullptr) {
        return;
    }
    engine::SceneManager& scenes = *Owner()->Manager();
    _preloadedAssets = scenes.CreateObject("Preloaded Assets", Owner());
    // Switched off before it is filled, so the units created under it do not take part in the
    // scene.
    _preloadedAssets->SetActive(false);
    for (UnitType type : {UnitType::Jelly, UnitType::Robot_Assault, UnitType::Robot_Area,
                          UnitType::Robot_Heavy, UnitType::Robot_Boss_1, UnitType::Zap}) {
        const MergeSequenceAttributes* sequence =
            MergeSequencesBalancing::GetMergeSequence(*_balancing->MergeSequences, type);
        if (sequence == nullptr) {
            continue;
        }
        for (const MergeSequenceAttributes::Entry& entry : sequence->Entries) {
            if (entry.BattlePrefab != nullptr) {
                BattleTemplates::CreateUnitObject(scenes, *entry.BattlePrefab, _preloadedAssets);
            }
        }
    }
}

void BattleController::UpdateQualitySettings() {
    const int quality =
        std::clamp(static_cast<int>(_stateData->qualitySettings.GetQuality()), 0, 3);
    // The clamp above keeps the index within 0 to 3, so both render target lists need an entry for
    // each of those four levels.
    const std::string& environmentTarget = EnvironmentRenderT[static_cast<std::size_t>(quality)];
    const std::string& unitTarget = UnitRenderT[static_cast<std::size_t>(quality)];

    if (engine::Camera* camera = _stateData->currentEnvironmentCamera) {
        // The camera rests only when the same camera has already been enabled for the same render
        // target. A new camera or target takes the other branch first, so it gets at least one
        // enabled frame before it is switched off. A running calibration keeps it on.
        const bool unchanged = _stateData->tutorialData.tutorialSentence != nullptr &&
                               camera == _lastEnvCamera && _hasLastEnvRT &&
                               environmentTarget == _lastEnvRT &&
                               !_stateData->qualitySettings.isCalibrationRunning;
        if (unchanged) {
            // The tutorial's sentence covers the scenery: the camera may rest.
            camera->SetEnabled(false);
        } else {
            camera->SetEnabled(true);
            _lastEnvCamera = camera;
            _lastEnvRT = environmentTarget;
            _hasLastEnvRT = true;
        }
        camera->TargetTexture = environmentTarget;
    } else {
        // Forgetting the last camera makes the next one count as new, so it starts out enabled
        // even during a tutorial sentence.
        _lastEnvCamera = nullptr;
        _lastEnvRT.clear();
        _hasLastEnvRT = false;
    }

    if (UnitCamera != nullptr) {
        UnitCamera->TargetTexture = unitTarget;
    } else if (!_warnedNoUnitCamera) {
        // This method runs every frame, so the warning is remembered and logged once per
        // controller. The light warnings below work the same way.
        _warnedNoUnitCamera = true;
        engine::LogWarning("BattleController::UpdateQualitySettings > no unit camera set!");
    }

    if (_currentSceneAttributes != nullptr) {
        if (_currentSceneAttributes->EnvironmentLight != nullptr) {
            // Shadows come in steps: quality 0 has none, 1 has those of the environment light, and
            // 2 and above add those of the unit light.
            _currentSceneAttributes->EnvironmentLight->CastsShadows = quality >= 1;
        } else if (!_warnedNoEnvironmentLight) {
            _warnedNoEnvironmentLight = true;
            engine::LogWarning(
                "BattleController::UpdateQualitySettings > no environment light set in "
                "SceneAttributes!");
        }
        if (_currentSceneAttributes->UnitLight != nullptr) {
            _currentSceneAttributes->UnitLight->CastsShadows = quality >= 2;
        } else if (!_warnedNoUnitLight) {
            _warnedNoUnitLight = true;
            engine::LogWarning(
                "BattleController::UpdateQualitySettings > no unit light set in SceneAttributes!");
        }
    }
}

void BattleController::DestroyObjectRootChildren() {
    if (ObjectRoot == nullptr) {
        return;
    }
    // The loop needs Destroy to leave the list of children unchanged while it is being walked.
    for (const auto& child : ObjectRoot->Children()) {
        child->Destroy();
    }
}

void BattleController::DestroyManager() {
    if (_battleManager != nullptr) {
        _battleManager->Destroy();
        // The null pointer is what tells UpdateBattle, HandleZap and GetZapTarget that there is no
        // battle to work on, so it must be cleared together with the component.
        _battleManager = nullptr;
    }
}

}  // namespace VorlApp
