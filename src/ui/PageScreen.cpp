/*
 * Builds the page bar and its pages on one canvas in Awake, then on every frame looks up what the
 * pages depend on and hands it to them. The lookups repeat until they succeed, so the order in
 * which the other objects come up does not matter. While the battle scene is missing the canvas is
 * off and the pages are not updated.
 */
#include "ui/PageScreen.h"

#include "app/Application.h"
#include "core/GameData.h"
#include "engine/FrameClock.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "meta/TalentsController.h"
#include "platform/AdManager.h"
#include "platform/DesktopRewardedAdService.h"
#include "ui/FancyText.h"
#include "ui/PageLook.h"
#include "ui/UIController.h"

namespace VorlApp {

namespace {

// These must match the object names in the scene; with another name the lookup keeps finding
// nothing.
constexpr const char* kUIRootObject = "UIRoot";
constexpr const char* kTalentsPageObject = "TalentsPage";

}  // namespace

PageScreen::PageScreen(GameData& gameData)
    : _gameData(gameData), _canvas(std::make_unique<engine::ui::Canvas>("Pages")) {
    _canvas->sortOrder = kSortOrder;
}

PageScreen::~PageScreen() = default;

void PageScreen::Awake() {
    Build();
}

void PageScreen::Build() {
    engine::ui::Canvas& canvas = *_canvas;
    // The pages fill the grid's place between the battle and the bar.
    auto* pages = canvas.CreateChild<engine::ui::Node>("Pages");
    // The bottom inset is 6 units less than the bar's height, so the pages reach that far into the
    // bar's strip.
    pages->SetStretch(0, kPagesTop, 0, UIButtonBar::kHeight - 6.0f);
    pages->blocksRaycasts = true;

    _adBoosts.Build(*pages, _gameData);

    auto* talents = pages->CreateChild<engine::ui::Node>("TalentsPageView");
    talents->SetStretch();
    _talents.Build(*talents);
    // The battle page is the battle screen itself: nothing covers the grid.
    auto* battle = pages->CreateChild<engine::ui::Node>("BattlePage");
    battle->SetStretch();
    _prestige.Build(*pages, _gameData);
    _settings.Build(*pages, _gameData);

    _bar.Build(canvas, _gameData);
    // Comes after all the Build calls, because the pages' roots are read here once and not asked
    // for again.
    _bar.SetPage(ButtonBarPage::Boosts, _adBoosts.Root());
    _bar.SetPage(ButtonBarPage::Talents, talents);
    _bar.SetPage(ButtonBarPage::Battle, battle);
    _bar.SetPage(ButtonBarPage::Prestige, _prestige.Root());
    _bar.SetPage(ButtonBarPage::Settings, _settings.Root());
}

void PageScreen::FindControllers() {
    engine::Scene* scene = Owner() != nullptr ? Owner()->GetScene() : nullptr;
    if (scene == nullptr) {
        return;
    }
    if (_uiRoot == nullptr) {
        if (engine::SceneObject* root = scene->FindObject(kUIRootObject)) {
            _uiRoot = root->GetComponent<UIController>();
        }
    }
    // A flag of its own, since _videos may rightly stay null: the cast fails when the ad manager
    // uses another kind of service. The search then ends as well, and goes on only while no ad
    // manager is found.
    if (!_lookedForVideos && Owner()->Manager() != nullptr) {
        // The popups' ad manager, whose service the settings switch.
        if (auto* ads = Owner()->Manager()->FindObjectOfType<AdManager>(true)) {
            _videos = std::dynamic_pointer_cast<DesktopRewardedAdService>(ads->SharedService());
            _lookedForVideos = true;
        }
    }
    if (_talentsController == nullptr) {
        if (engine::SceneObject* page = scene->FindObject(kTalentsPageObject)) {
            _talentsController = page->GetComponent<TalentsController>();
        }
    }
}

void PageScreen::Update(const engine::FrameClock& clock) {
    FindControllers();
    // Before the battle (the first start, the loading) there is no page to show.
    engine::SceneManager* scenes = Owner() != nullptr ? Owner()->Manager() : nullptr;
    // Without a scene manager the battle counts as up, so the screen also works outside a full set
    // of scenes.
    const bool battleUp =
        scenes == nullptr || scenes->GetSceneByName(Application::s_battleSceneName) != nullptr;
    _canvas->active = battleUp;
    if (!battleUp) {
        return;
    }
    _canvas->Layout();
    // The bar and the pages get unscaled time, so they keep their pace when game time is slowed or
    // stopped.
    _bar.Update(clock.UnscaledDeltaTime());
    _talents.Update(_gameData, _talentsController, clock.UnscaledDeltaTime());
    _prestige.Update();
    // Handed over before the two pages update, so they have the events in the same frame in which
    // the UI root is found.
    if (_uiRoot != nullptr) {
        _settings.SetEvents(_uiRoot->ToggleSound, _uiRoot->ToggleMusic);
        _adBoosts.SetBoostEvent(_uiRoot->AdBoost);
    }
    // This passes null until the service is found, and for good if it is of another kind.
    _settings.SetBonusVideos(_videos.get());
    _adBoosts.Update(clock.UnscaledDeltaTime());
    _settings.Update(clock.UnscaledDeltaTime());
}

}  // namespace VorlApp
