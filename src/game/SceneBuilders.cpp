#include "game/SceneBuilders.h"

#include "app/AppConnector.h"
#include "app/Application.h"
#include "app/GameEvent.h"
#include "app/LoadingScreen.h"
#include "audio/MusicPlayer.h"
#include "balancing/Balancing.h"
#include "balancing/MergeGridBalancing.h"
#include "balancing/StageBalancing.h"
#include "balancing/TalentAttributes.h"
#include "battle/BattleCamera.h"
#include "battle/BattleController.h"
#include "battle/BattleSceneAttributes.h"
#include "battle/BoostController.h"
#include "battle/UnitFormation.h"
#include "battle/UnitPositionProvider.h"
#include "core/GameData.h"
#include "debug/CheatsController.h"
#include "debug/DebugUi.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/DataFolder.h"
#include "engine/FoundComponent.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SceneRegistry.h"
#include "mergegrid/MergeGridController.h"
#include "meta/BadgeController.h"
#include "meta/QuestController.h"
#include "meta/TalentsController.h"
#include "platform/AdManager.h"
#include "presentation/Camera.h"
#include "presentation/CameraSwitcher.h"
#include "presentation/Light.h"
#include "presentation/VfxPool.h"
#include "tutorial/TutorialManager.h"
#include "ui/CanvasCameraHelper.h"
#include "ui/FirstStartScreen.h"
#include "ui/GDPRController.h"
#include "ui/LegalText.h"
#include "ui/OverlaySwitcher.h"
#include "ui/PauseScreen.h"
#include "ui/PopupScene.h"
#include "ui/UIAdvisorOverlay.h"
#include "ui/UIController.h"
#include "ui/UITutorialPointer.h"

namespace VorlApp {

namespace {

void BuildLoadingCover(engine::Scene& scene, const char* name, bool isBattleScreen,
                       GameData* gameData) {
    engine::SceneObject* cover = scene.CreateObject(name);
    // The cover's own step comes before its animation's in every frame, so a
    // request seen by the application starts the animation in the same frame.
    cover->AddComponent<LoadingScreen>(isBattleScreen, gameData);
    auto* animator = cover->AddComponent<engine::Animator>(SceneBuilders::LoadingScreenAnimation());
    // The cover plays on while the battle's time scale stands still.
    animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
    engine::SceneObject* canvas = scene.CreateObject(LoadingScreen::kCanvasObjectName, cover);
    canvas->SetActive(false);
}

// The battle's event assets: made once with the registry, they outlive every battle scene
// that refers to them.
struct BattleEvents {
    GameEvent endBattle;
    GameEvent pauseBattle;
    GameEvent continueBattle;
    GameEvent unitPrimaryAttack;
    GameEvent unitSecondaryAttack;
};

// The UI root's and the overlay's event assets, made once with the registry like the battle's.
struct InterfaceEvents {
    GameEvent resumeSavedBattle;
    GameEvent clearSavedBattle;
    GameEvent toggleSound;
    GameEvent toggleMusic;
    GameEvent adBoost;
    GameEvent stopPrestigeAnimation;
    GameEvent finishedPrestigeAnimation;
    GameEvent advisorDone;
};

// The development panel's event assets, one per button, made once with the registry.
struct CheatEvents {
    GameEvent resetProgress;
    GameEvent giveGold;
    GameEvent giveBolts;
    GameEvent unlockTalents;
    GameEvent nextChapter;
    GameEvent skipTutorials;
    GameEvent incJellyLevels;
    GameEvent unlockSpawnSlots;
    GameEvent incQuality;
    GameEvent decQuality;
    GameEvent unlockPrestige;
    GameEvent giveTicket;
};

// The cheats live with the UI root for the whole run; nothing raises their events unless the
// window's development panel is open.
void BuildCheats(engine::Scene& scene, engine::SceneObject* root, GameData* gameData,
                 CheatEvents& events) {
    auto* cheats = scene.CreateObject(SceneBuilders::kCheatsObjectName, root)
                       ->AddComponent<CheatsController>(gameData);
    cheats->ResetProgressEvent = &events.resetProgress;
    cheats->GiveGoldEvent = &events.giveGold;
    cheats->GiveBoltsEvent = &events.giveBolts;
    cheats->UnlockTalentsEvent = &events.unlockTalents;
    cheats->NextChapterEvent = &events.nextChapter;
    cheats->SkipTutorialsEvent = &events.skipTutorials;
    cheats->IncJellyLevelsEvent = &events.incJellyLevels;
    cheats->UnlockSpawnSlotsEvent = &events.unlockSpawnSlots;
    cheats->IncQualityEvent = &events.incQuality;
    cheats->DecQualityEvent = &events.decQuality;
    cheats->UnlockPrestigeEvent = &events.unlockPrestige;
    cheats->GiveTicketEvent = &events.giveTicket;
}

// The battle's debug overlay: the game speed and the cycle of debug cameras.
void BuildDebugOverlay(engine::Scene& scene, engine::SceneObject* root, GameData* gameData) {
    engine::SceneObject* cameras = scene.CreateObject("DebugCameras", root);
    for (const char* name : {"BattleCam", "OverviewCam", "CloseUpCam"}) {
        engine::SceneObject* camera = scene.CreateObject(name, cameras);
        camera->AddComponent<engine::Camera>();
        camera->SetActive(camera == cameras->Children().front().get());
    }
    cameras->AddComponent<CameraSwitcher>();
    scene.CreateObject(SceneBuilders::kDebugUiObjectName, root)->AddComponent<DebugUi>(gameData);
}

// The UI root (pages, settings, the overlay scene) and the popup flow.
void BuildMain(engine::Scene& scene, GameData* gameData, engine::Random* random,
               InterfaceEvents& events, CheatEvents& cheatEvents) {
    engine::SceneObject* root = scene.CreateObject("UIRoot");
    root->AddComponent<AppConnector>();
    auto* controller = root->AddComponent<UIController>(gameData);
    controller->ResumeSavedBattle = &events.resumeSavedBattle;
    controller->ClearSavedBattle = &events.clearSavedBattle;
    controller->ToggleSound = &events.toggleSound;
    controller->ToggleMusic = &events.toggleMusic;
    controller->AdBoost = &events.adBoost;
    // The battle view's layers are drawn coarser at the lower quality levels, the units a little
    // finer than the scenery behind them.
    constexpr float kEnvironmentScales[] = {0.5f, 0.7f, 1.0f, 1.0f};
    constexpr float kUnitScales[] = {0.6f, 0.8f, 1.0f, 1.0f};
    constexpr const char* kLevelNames[] = {"Low", "Mid", "High", "Ultra"};
    for (std::size_t i = 0; i < 4; ++i) {
        controller->EnvironmentRenderT[i] = {std::string("EnvironmentRenderT_") + kLevelNames[i],
                                             kEnvironmentScales[i]};
        controller->UnitRenderT[i] = {std::string("UnitRenderT_") + kLevelNames[i], kUnitScales[i]};
    }
    // The boosts page's videos come from the ad manager that the popups use.
    PopupScene::Parts popups = PopupScene::Build(scene, gameData);
    controller->SetAdManager(popups.adManager);
    // The chapter's music and ambience, for the whole run.
    root->AddComponent<MusicPlayer>();
    // The talents page keeps the talents whether or not the page is shown.
    engine::SceneObject* talents = scene.CreateObject("TalentsPage", root);
    talents->AddComponent<TalentsController>(TalentsController::Services{gameData, nullptr});
    // The quests and the page bar's badges run whichever page is shown.
    if (random != nullptr) {
        engine::SceneObject* quests = scene.CreateObject("Quests", root);
        auto* questController = quests->AddComponent<QuestController>(
            *random, QuestController::Services{gameData, nullptr});
        // The quest tutorial introduces the quests, so the first quest waits for it.
        questController->QuestTutorialInGame = true;
    }
    // The tutorials guide the first use of every feature, whichever page is shown; the advisor
    // in the overlay scene says when it has finished its lines.
    engine::SceneObject* tutorials = scene.CreateObject("Tutorials", root);
    auto* tutorialManager = tutorials->AddComponent<TutorialManager>(gameData);
    tutorialManager->AdvisorDone = &events.advisorDone;
    tutorialManager->AdBoostVideoReady = [ads = popups.adManager] {
        return ads != nullptr && ads->AdIsReady(AdManager::AdID::AdBoost);
    };
    scene.CreateObject("Badges", root)->AddComponent<BadgeController>(gameData);
    BuildCheats(scene, root, gameData, cheatEvents);
}

// The overlay over everything: the prestige transition and the Zap tutorial's overlay.
void BuildOverlay(engine::Scene& scene, GameData* gameData, InterfaceEvents& events) {
    engine::SceneObject* root = scene.CreateObject("Overlay");
    engine::SceneObject* transition = scene.CreateObject("PrestigeTransition", root);
    auto* animator =
        transition->AddComponent<engine::Animator>(OverlaySwitcher::PrestigeTransitionAnimation());
    // The transition plays while the battle's time stands still.
    animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
    engine::SceneObject* zapOverlay = scene.CreateObject("ZapOverlay", root);
    auto* switcher = root->AddComponent<OverlaySwitcher>(gameData);
    switcher->StopPrestigeAnimation = &events.stopPrestigeAnimation;
    switcher->FinishedPrestigeAnimation = &events.finishedPrestigeAnimation;
    switcher->PrestigeTransition = transition;
    switcher->PrestigeAnimator = animator;
    switcher->ZapOverlay = zapOverlay;
    switcher->AdvisorDone = &events.advisorDone;
    engine::SceneObject* advisorCamera = scene.CreateObject("AdvisorCamera", root);
    switcher->AdvisorCamera = advisorCamera->AddComponent<engine::Camera>();
    // The tutorials' advisor and pointing hand.
    engine::SceneObject* advisor = scene.CreateObject(SceneBuilders::kAdvisorObjectName, root);
    switcher->Advisor = advisor->AddComponent<UIAdvisorOverlay>(gameData);
    // It comes in when a tutorial has something to say.
    advisor->SetActive(false);
    scene.CreateObject(SceneBuilders::kTutorialPointerObjectName, root)
        ->AddComponent<UITutorialPointer>(gameData);
}

// The effects the battle asks for by name, with their timing: one-shots emit briefly and
// fade; the spawn effects emit until the battle stops them.
void RegisterBattleEffects(VfxPool& pool) {
    pool.RegisterTemplate({SceneBuilders::kVfxPlayerUnitSpawn, 0.3f, 0.4f});
    pool.RegisterTemplate({SceneBuilders::kVfxPlayerUnitUpgrade, 0.4f, 0.6f});
    pool.RegisterTemplate({SceneBuilders::kVfxPlayerUnitDisappear, 0.4f, 0.5f});
    pool.RegisterTemplate({SceneBuilders::kVfxEnemyUnitSpawn, 0.3f, 0.0f});
    pool.RegisterTemplate({SceneBuilders::kVfxEnemyUnitDisappear, 0.4f, 0.5f});
    pool.RegisterTemplate({SceneBuilders::kVfxEnemyBossDisappear, 0.6f, 1.0f});
    pool.RegisterTemplate({SceneBuilders::kVfxGoldDrop, 0.3f, 0.6f});
    pool.RegisterTemplate({SceneBuilders::kVfxZap, 0.2f, 0.3f});
    pool.RegisterTemplate({SceneBuilders::kVfxAutoZap, 0.2f, 0.3f});
    pool.RegisterTemplate({SceneBuilders::kVfxHeal, 0.3f, 0.5f});
}

// The fight above the grid: the battle flow on its own object with the scene link, the boosts,
// the formations, the unit camera and the parent of everything a level creates.
void BuildBattle(engine::Scene& scene, engine::SceneObject* root, GameData* gameData,
                 engine::Random& random, engine::FrameClock* clock, BattleEvents& events) {
    GameData& data = GameData::Or(gameData);
    const Balancing* balancing = data.Balancing;

    engine::SceneObject* battle = scene.CreateObject(SceneBuilders::kBattleObjectName, root);
    battle->AddComponent<AppConnector>();
    auto* boosts = battle->AddComponent<BoostController>(gameData);
    if (balancing != nullptr) {
        boosts->BindTalents(*balancing);
    }

    engine::SceneObject* positions = scene.CreateObject("UnitPositions", battle);
    auto* provider = positions->AddComponent<UnitPositionProvider>();
    int numPlayerSlots = 5;
    if (balancing != nullptr && balancing->MergeGrid != nullptr &&
        balancing->MergeGrid->MaxSpawnSlots > 0) {
        numPlayerSlots = balancing->MergeGrid->MaxSpawnSlots;
    }
    UnitFormation::Build(*positions, *provider, numPlayerSlots, UnitFormation::kDefaultEnemySlots);

    // Frames both lines and the start of the Bots' march-in (x up to about 15.5).
    engine::SceneObject* cameraObject = scene.CreateObject("UnitCamera", battle);
    cameraObject->GetTransform().SetPosition({4.5f, 3.0f, -30.0f});
    auto* camera = cameraObject->AddComponent<BattleCamera>();
    camera->OrthographicSize = 7.0f;

    engine::SceneObject* benchmark = scene.CreateObject("BenchmarkObjects", battle);
    benchmark->SetActive(false);
    engine::SceneObject* effects = scene.CreateObject("BattleEffects", battle);
    auto* pool = effects->AddComponent<VfxPool>();
    RegisterBattleEffects(*pool);

    engine::SceneObject* objectRoot = scene.CreateObject(SceneBuilders::kObjectRootName, battle);

    auto* controller = battle->AddComponent<BattleController>(random, gameData, clock);
    controller->ObjectRoot = objectRoot;
    controller->TimeEasingSpeed = 1.0f;
    controller->PositionProvider = provider;
    controller->UnitCamera = camera;
    controller->BenchmarkObjects = benchmark;
    controller->Effects = pool;
    controller->Vfx_PlayerUnitSpawn = SceneBuilders::kVfxPlayerUnitSpawn;
    controller->Vfx_PlayerUnitUpgrade = SceneBuilders::kVfxPlayerUnitUpgrade;
    controller->Vfx_PlayerUnitDisappear = SceneBuilders::kVfxPlayerUnitDisappear;
    controller->Vfx_EnemyUnitSpawn = SceneBuilders::kVfxEnemyUnitSpawn;
    controller->Vfx_EnemyUnitDisappear = SceneBuilders::kVfxEnemyUnitDisappear;
    controller->Vfx_EnemyBossDisappear = SceneBuilders::kVfxEnemyBossDisappear;
    controller->Vfx_GoldDrop = SceneBuilders::kVfxGoldDrop;
    controller->Vfx_Zap = SceneBuilders::kVfxZap;
    controller->Vfx_AutoZap = SceneBuilders::kVfxAutoZap;
    controller->Vfx_Heal = SceneBuilders::kVfxHeal;
    controller->EndBattleEvent = &events.endBattle;
    controller->PauseBattleEvent = &events.pauseBattle;
    controller->ContinueBattleEvent = &events.continueBattle;
    controller->UnitPrimaryAttack = &events.unitPrimaryAttack;
    controller->UnitSecondaryAttack = &events.unitSecondaryAttack;
    if (balancing != nullptr) {
        const auto& talents = balancing->assets.talents;
        controller->UnitDamageMultiplierTalent = talents.Find("UnitDamageMultiplierTalent");
        controller->UnitMaxHpMultiplierTalent = talents.Find("UnitMaxHpMultiplierTalent");
        controller->UnitAttackSpeedMultiplierTalent =
            talents.Find("UnitAttackSpeedMultiplierTalent");
        controller->AutoZapTalent = talents.Find("AutoZapTalent");
        controller->ZapTriggerRateTalent = talents.Find("ZapTriggerRateTalent");
        controller->ZapRechargeRateTalent = talents.Find("ZapRechargeRateTalent");
        controller->ZapMaxEnergyTalent = talents.Find("ZapMaxEnergyTalent");
        const auto& sounds = balancing->assets.audioEvents;
        controller->Sfx_BattleStart = sounds.Find("Sfx_BattleStart");
        controller->Sfx_DefeatedBoss = sounds.Find("Sfx_DefeatedBoss");
        controller->Sfx_Lose = sounds.Find("Sfx_Lose");
        controller->Sfx_Zap = sounds.Find("Sfx_ZapCast");
        controller->Sfx_ZapNoEnergy = sounds.Find("Sfx_ZapNoEnergy");
        controller->Sfx_ZapEnergyFull = sounds.Find("Sfx_ZapEnergyFull");
    }
}

// One environment scene: its scenery camera and lights, and the reference node that travels
// from XMin to XMax as the stage's encounters go by.
void BuildEnvironment(engine::Scene& scene, GameData* gameData) {
    engine::SceneObject* root = scene.CreateObject("Environment");
    engine::SceneObject* reference = scene.CreateObject("EncounterReferencePosition", root);
    engine::SceneObject* cameraObject = scene.CreateObject("EnvironmentCamera", root);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    engine::SceneObject* environmentLight = scene.CreateObject("EnvironmentLight", root);
    auto* light = environmentLight->AddComponent<engine::Light>();
    engine::SceneObject* unitLightObject = scene.CreateObject("UnitLight", root);
    auto* unitLight = unitLightObject->AddComponent<engine::Light>();
    auto* attributes = root->AddComponent<BattleSceneAttributes>(gameData);
    attributes->EnvironmentCamera = camera;
    attributes->EnvironmentLight = light;
    attributes->UnitLight = unitLight;
    attributes->EncounterReferencePosition = reference;
    attributes->XMin = 0;
    attributes->XMax = 120;
    attributes->RegisterCamera();
}

// The pause screen over a running battle: its animation on real time (the battle's time stands
// still behind it), its two events the battle's own resume and end events.
void BuildPauseScreen(engine::Scene& scene, GameData* gameData, BattleEvents& events) {
    engine::SceneObject* root = scene.CreateObject(SceneBuilders::kPauseScreenObjectName);
    auto* animator = root->AddComponent<engine::Animator>(PauseScreen::Animation());
    animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
    auto* screen = root->AddComponent<PauseScreen>();
    screen->ResumeBattleEvent = &events.continueBattle;
    screen->EndBattleEvent = &events.endBattle;
    auto* cameras = root->AddComponent<CanvasCameraHelper>(gameData);
    cameras->Canvases.push_back(&screen->Canvas());
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> SceneBuilders::LoadingScreenAnimation() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("LoadingScreen");
        c->AddBool(LoadingScreen::kIsLoadingParameter);
        c->AddState("Hidden", 1.0f, true);
        c->AddState("Cover", kCoverSeconds).Event(1.0f, LoadingScreen::kScreenCoveredEvent);
        c->AddState("Covered", 1.0f, true);
        c->AddState("Uncover", kCoverSeconds).Event(1.0f, LoadingScreen::kHiddenEvent);
        c->AddTransition("Hidden", "Cover").If(LoadingScreen::kIsLoadingParameter);
        c->AddTransition("Cover", "Covered").ExitTime(1.0f);
        c->AddTransition("Covered", "Uncover").IfNot(LoadingScreen::kIsLoadingParameter);
        c->AddTransition("Uncover", "Hidden").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

void SceneBuilders::Register(engine::SceneRegistry& registry, GameData* gameData,
                             engine::Random* random, engine::FrameClock* clock) {
    auto interfaceEvents = std::make_shared<InterfaceEvents>();
    auto cheatEvents = std::make_shared<CheatEvents>();
    registry.Register(Application::s_mainSceneName,
                      [gameData, random, interfaceEvents, cheatEvents](engine::Scene& scene) {
                          BuildMain(scene, gameData, random, *interfaceEvents, *cheatEvents);
                      });

    registry.Register(Application::s_loadingSceneName, [gameData](engine::Scene& scene) {
        BuildLoadingCover(scene, "LoadingScreen", false, gameData);
        BuildLoadingCover(scene, "SmallLoadingScreen", true, gameData);
    });

    // The first-start scene: the consent popup and the controller that turns its accept into
    // the saved consent and the start of the battle. The window only draws the popup.
    registry.Register(Application::s_gdprSceneName, [gameData](engine::Scene& scene) {
        scene.CreateObject("GDPRRoot");
        engine::SceneObject* object = scene.CreateObject(kFirstStartScreenObjectName);
        auto* screen = object->AddComponent<FirstStartScreen>();
        auto* consent = object->AddComponent<GDPRController>(gameData);
        consent->FirstStartPopup = &screen->Popup();
        // The game's own texts, shipped with it; a missing one is said and its link says so.
        screen->Popup().PrivacyPolicy = LegalText::ShippedPrivacyPolicy();
        screen->Popup().TermsOfService = LegalText::ShippedTermsOfService();
    });

    // The battle scene: the merge grid below the battle area, and the fight
    // of the grid's spawn-slot Jellies against the stage's waves.
    auto events = std::make_shared<BattleEvents>();
    registry.Register(Application::s_battleSceneName, [gameData, random, clock,
                                                       events](engine::Scene& scene) {
        engine::SceneObject* root = scene.CreateObject("BattleRoot");
        if (random == nullptr) {
            return;
        }
        engine::SceneObject* gridObject = scene.CreateObject(kMergeGridObjectName, root);
        auto* grid = gridObject->AddComponent<MergeGridController>(*random, gameData);
        GameData& data = GameData::Or(gameData);
        if (data.Balancing != nullptr) {
            grid->BindTalents(*data.Balancing);
            grid->Sfx_Buy = data.Balancing->assets.audioEvents.Find("Sfx_Buy");
            grid->Sfx_Merge = data.Balancing->assets.audioEvents.Find("Sfx_Merge");
        }
        // An instant time reward card pays only through a video, so it is put up only while
        // one could be watched (the ad manager lives with the popups in the main scene).
        // Asked every frame: the manager is found once and kept while it lives.
        grid->InstantTimeRewardAdIsReady = [manager = &scene.Manager(),
                                            found = engine::FoundComponent<AdManager>()]() mutable {
            const auto* ads = found.Get(*manager, true);
            return ads != nullptr && ads->AdIsReady(AdManager::AdID::InstantTimeReward);
        };
        BuildBattle(scene, root, gameData, *random, clock, *events);
        BuildDebugOverlay(scene, root, gameData);
    });

    // The stages' environment scenes.
    for (Environment environment : kAllEnvironments) {
        registry.Register(std::string(StageBalancing::GetEnvironmentSceneName(environment)),
                          [gameData](engine::Scene& scene) { BuildEnvironment(scene, gameData); });
    }

    // The HUD and overlay views come with the user interface.
    registry.Register("UIBattleHUD", [](engine::Scene& scene) { scene.CreateObject("HUDRoot"); });
    registry.Register(kPauseSceneName, [gameData, events](engine::Scene& scene) {
        BuildPauseScreen(scene, gameData, *events);
    });
    registry.Register("UIOverlay", [gameData, interfaceEvents](engine::Scene& scene) {
        BuildOverlay(scene, gameData, *interfaceEvents);
    });
}

}  // namespace VorlApp
