/*
 * Connects the player's input and the window to the screens living in the game's scenes. Input is
 * written to the recorder, if there is one, and then passed to the event system, which delivers it
 * to the canvases that Dress has registered. Dress runs after each frame and adds what the loaded
 * scenes still lack, so it has to cope with scenes that come and go. Screens are mostly looked up
 * by scene and object name at each use; the popup screen is kept as a pointer guarded by a life
 * token. Draw sizes the canvases, draws them from back to front and lays the loading cover on top.
 */
#include "game/PlayScreens.h"

#include <algorithm>

#include "app/Application.h"
#include "art/BattleAreaView.h"
#include "core/GameData.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/HeadlessGame.h"
#include "game/PlayRecorder.h"
#include "game/SceneBuilders.h"
#include "mergegrid/MergeGridController.h"
#include "platform/AdManager.h"
#include "platform/AnalyticsFile.h"
#include "platform/DesktopRewardedAdService.h"
#include "ui/BattleScreen.h"
#include "ui/BonusVideoScreen.h"
#include "ui/EventSystemDragThreshold.h"
#include "ui/FirstStartScreen.h"
#include "ui/LoadingCoverView.h"
#include "ui/PageScreen.h"
#include "ui/PauseScreen.h"
#include "ui/PopupScreen.h"
#include "ui/PopupSwitcher.h"
#include "ui/UIAdvisorOverlay.h"
#include "ui/UIController.h"
#include "ui/UITutorialPointer.h"

namespace VorlApp {

namespace {

// These names are also how Dress recognises a screen it has already added, so the name used to
// create an object and the one used to find it must stay the same.
constexpr const char* kBattleScreenObject = "BattleScreen";
constexpr const char* kFirstStartScreenObject = "FirstStartScreen";
constexpr const char* kPopupScreenObject = "PopupScreen";
constexpr const char* kPageScreenObject = "PageScreen";
constexpr const char* kDragThresholdObject = "DragThreshold";
constexpr const char* kUIRootObject = "UIRoot";
constexpr const char* kBonusVideoScreenObject = "BonusVideoScreen";

// Finds a screen component on its object in a loaded scene, or null.
template <typename T>
T* FindScreen(engine::SceneManager& scenes, const char* sceneName, const char* objectName) {
    // Looked up anew at each call, because a scene may have been unloaded since the last one; a
    // missing scene, object or component gives null.
    engine::Scene* scene = scenes.GetSceneByName(sceneName);
    if (scene == nullptr) {
        return nullptr;
    }
    engine::SceneObject* object = scene->FindObject(objectName);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

}  // namespace

// The recorder is taken from the game once, here, so it has to be in place before the screens are
// built. It may be null, and each use checks for that.
PlayScreens::PlayScreens(HeadlessGame& game) : _game(game), _recorder(game.Recorder()) {
    _events.SetDragThreshold(kDragThreshold);
}

// The event is recorded before it is delivered, so its entry comes ahead of whatever its handling
// causes to be recorded. The other pointer methods keep the same order.
void PlayScreens::PointerDown(int pointer, engine::ui::Vec2 at) {
    if (_recorder != nullptr) {
        _recorder->PointerDown(pointer, at);
    }
    _events.PointerDown(pointer, at);
}

void PlayScreens::PointerMove(int pointer, engine::ui::Vec2 at) {
    if (_recorder != nullptr) {
        _recorder->PointerMove(pointer, at);
    }
    _events.PointerMove(pointer, at);
}

void PlayScreens::PointerUp(int pointer, engine::ui::Vec2 at) {
    if (_recorder != nullptr) {
        _recorder->PointerUp(pointer, at);
    }
    _events.PointerUp(pointer, at);
}

void PlayScreens::PointerLeave(int pointer) {
    if (_recorder != nullptr) {
        _recorder->PointerLeave(pointer);
    }
    _events.PointerLeave(pointer);
}

void PlayScreens::CancelPointers() {
    if (_recorder != nullptr) {
        _recorder->CancelPointers();
    }
    _events.CancelAll();
}

void PlayScreens::Scroll(int pointer, engine::ui::Vec2 at, engine::ui::Vec2 notches) {
    if (_recorder != nullptr) {
        _recorder->Scroll(pointer, at, notches);
    }
    _events.Scroll(pointer, at, notches);
}

// The key press is recorded even when no screen is there to take it, since a replay passes the
// same presses through here.
void PlayScreens::Back() {
    if (_recorder != nullptr) {
        _recorder->Back();
    }
    // The pause screen is asked first because the battle scene may still be loaded beneath it;
    // otherwise Back would ask for a pause again instead of leaving it.
    if (PauseScreen* pause = Pause()) {
        pause->Back();
        return;
    }
    if (BattleScreen* battle = Battle()) {
        battle->RequestPause();
    }
}

void PlayScreens::SetScreenDensity(const engine::ScreenDensity& density) {
    const std::optional<float> dpi = density.DotsPerInch();
    // An unknown density is neither recorded nor stored, so _density stays empty and the drag
    // threshold uses its fallback.
    if (dpi.has_value()) {
        SetScreenDensity(*dpi);
    }
}

// Records the plain number, so a replay can pass it in without asking a display.
void PlayScreens::SetScreenDensity(float dotsPerInch) {
    if (_recorder != nullptr) {
        _recorder->ScreenDensity(dotsPerInch);
    }
    // Assigned in place: the drag threshold component is given the address of _density, which must
    // stay the same object.
    _density = engine::FixedScreenDensity(dotsPerInch);
}

// The match is exact, including case: "pause" gives Pause, while "Pause" gives nothing. A page
// added here also belongs in kPageNames, which messages show.
std::optional<PlayScreens::ShownPage> PlayScreens::PageNamed(std::string_view name) {
    struct Named {
        std::string_view name;
        ShownPage page;
    };
    static constexpr Named kPages[] = {
        {"battle", ShownPage::Battle},     {"talents", ShownPage::Talents},
        {"prestige", ShownPage::Prestige}, {"boosts", ShownPage::Boosts},
        {"settings", ShownPage::Settings}, {"pause", ShownPage::Pause},
    };
    for (const Named& named : kPages) {
        if (named.name == name) {
            return named.page;
        }
    }
    return std::nullopt;
}

// Meant to be called once per frame until it returns true, each call taking at most one step.
// Asking for Pause from the settings page first raises the change to Battle, then requests the
// pause, and returns true once the pause screen is fully visible.
bool PlayScreens::ShowPage(ShownPage page) {
    engine::SceneManager& scenes = _game.Runner().Scenes();
    auto* pages = FindScreen<PageScreen>(scenes, Application::s_mainSceneName, kPageScreenObject);
    UI& ui = _game.Data().ui;
    // The scenes may still be loading, so a missing screen or an inactive page canvas means "not
    // yet", and the caller tries again. Passing this check also makes the Battle() call further
    // down non-null.
    if (pages == nullptr || Battle() == nullptr || !pages->Canvas().active ||
        ui.OnPageChanged == nullptr) {
        return false;
    }
    ButtonBarPage wanted = ButtonBarPage::Battle;
    switch (page) {
        case ShownPage::Battle:
        case ShownPage::Pause:
            // The pause screen lies over the battle, so the battle page has to be current before a
            // pause is requested.
            wanted = ButtonBarPage::Battle;
            break;
        case ShownPage::Talents:
            wanted = ButtonBarPage::Talents;
            break;
        case ShownPage::Prestige:
            wanted = ButtonBarPage::Prestige;
            break;
        case ShownPage::Boosts:
            wanted = ButtonBarPage::Boosts;
            break;
        case ShownPage::Settings:
            wanted = ButtonBarPage::Settings;
            break;
    }
    // The change is only asked for here; a later call sees whether currentPage has followed, and
    // raises the event again if it has not.
    if (ui.buttonBar.currentPage != wanted) {
        ui.OnPageChanged->Raise(wanted);
        return false;
    }
    if (page != ShownPage::Pause) {
        return true;
    }
    if (PauseScreen* pause = Pause()) {
        // The pause screen fades in, so its being there is not enough; a screenshot taken earlier
        // would show it half transparent.
        return pause->Visibility() >= 1.0f;
    }
    Battle()->RequestPause();
    return false;
}

BattleScreen* PlayScreens::Battle() {
    return FindScreen<BattleScreen>(_game.Runner().Scenes(), Application::s_battleSceneName,
                                    kBattleScreenObject);
}

PauseScreen* PlayScreens::Pause() {
    return FindScreen<PauseScreen>(_game.Runner().Scenes(), SceneBuilders::kPauseSceneName,
                                   SceneBuilders::kPauseScreenObjectName);
}

UIAdvisorOverlay* PlayScreens::Advisor() {
    return FindScreen<UIAdvisorOverlay>(_game.Runner().Scenes(), SceneBuilders::kOverlaySceneName,
                                        SceneBuilders::kAdvisorObjectName);
}

UITutorialPointer* PlayScreens::TutorialPointer() {
    return FindScreen<UITutorialPointer>(_game.Runner().Scenes(), SceneBuilders::kOverlaySceneName,
                                         SceneBuilders::kTutorialPointerObjectName);
}

// Safe to repeat after each frame: every block that creates an object first checks that it is not
// there yet. The battle screen comes first because the UI root and the tutorial pointer further
// down take parts from it. A part whose scene or partner has not loaded is left for a later call.
void PlayScreens::Dress() {
    if (_recorder != nullptr) {
        _recorder->Dress();
    }
    engine::SceneManager& scenes = _game.Runner().Scenes();
    if (engine::Scene* battle = scenes.GetSceneByName(Application::s_battleSceneName)) {
        // The screen shows the scene's own grid controller, built with the scene.
        MergeGridController* grid = nullptr;
        for (const auto& root : battle->RootObjects()) {
            if (grid == nullptr) {
                // The first grid controller found wins; later roots are passed over.
                grid = root->GetComponentInChildren<MergeGridController>(true);
            }
        }
        // Without a grid there is nothing for the screen to show, so creation waits. The object
        // belongs to the battle scene, so a freshly loaded scene has none and gets a new screen.
        if (grid != nullptr && battle->FindObject(kBattleScreenObject) == nullptr) {
            engine::SceneObject* object = battle->CreateObject(kBattleScreenObject);
            auto* screen = object->AddComponent<BattleScreen>(_game.Data(), *grid);
            _events.AddCanvas(&screen->Canvas());
        }
    }
    // The UI root shows the battle view's layers through the textures of the quality level.
    if (engine::Scene* main = scenes.GetSceneByName(Application::s_mainSceneName)) {
        engine::SceneObject* root = main->FindObject(kUIRootObject);
        UIController* controller = root != nullptr ? root->GetComponent<UIController>() : nullptr;
        BattleScreen* screen = Battle();
        // Assigned at each call rather than once, so that a battle scene loaded again has its new
        // images connected to the UI root.
        if (controller != nullptr && screen != nullptr && screen->BattleArea() != nullptr) {
            controller->EnvironmentRawImage = screen->BattleArea()->environmentImage;
            controller->UnitsRawImage = screen->BattleArea()->unitsImage;
        }
    }
    // The page bar and its pages sit on the main scene, beside the UI root they talk to.
    if (engine::Scene* main = scenes.GetSceneByName(Application::s_mainSceneName)) {
        if (main->FindObject(kDragThresholdObject) == nullptr) {
            engine::SceneObject* object = main->CreateObject(kDragThresholdObject);
            // The component works on this object's event system and density, so PlayScreens has to
            // outlive its use of them.
            object->AddComponent<EventSystemDragThreshold>(_events, &_density);
        }
        if (main->FindObject(kPageScreenObject) == nullptr) {
            engine::SceneObject* object = main->CreateObject(kPageScreenObject);
            auto* screen = object->AddComponent<PageScreen>(_game.Data());
            screen->Settings().SetAnalyticsFile(
                Pyxoworks::AnalyticsFile::FilePath(_game.DataFolder()));
            // The link opener and the save transfer are handed over only when the page screen is
            // created, so both have to be set before the Dress that first finds the main scene.
            screen->Settings().SetOpenUrl(_openUrl);
            screen->Settings().SetSaveTransfer(_saveTransfer);
            _events.AddCanvas(&screen->Canvas());
        }
    }
    // The desktop's bonus video plays over everything, from the ad manager's service.
    if (engine::Scene* main = scenes.GetSceneByName(Application::s_mainSceneName)) {
        engine::SceneObject* object = main->FindObject(kBonusVideoScreenObject);
        if (object == nullptr) {
            object = main->CreateObject(kBonusVideoScreenObject);
            auto* screen = object->AddComponent<BonusVideoScreen>();
            _events.AddCanvas(&screen->Canvas());
        }
        auto* screen = object->GetComponent<BonusVideoScreen>();
        // The ad manager may appear later than the screen, so the search repeats until a service
        // is set. With a service of another kind the cast gives null, and the screen stays without
        // one.
        if (screen != nullptr && screen->Service() == nullptr) {
            if (auto* ads = scenes.FindObjectOfType<AdManager>(true)) {
                screen->SetService(
                    std::dynamic_pointer_cast<DesktopRewardedAdService>(ads->SharedService()));
            }
        }
    }
    // The popup views join the popup flow's switcher, wherever the game put it.
    if (_popups == nullptr) {
        if (auto* switcher = scenes.FindObjectOfType<PopupSwitcher>(true)) {
            // The popup screen goes into the switcher's own scene, so the two are unloaded
            // together. If the switcher has no scene yet, _popups stays null and the next call
            // tries again.
            if (engine::Scene* scene = switcher->Owner()->GetScene()) {
                engine::SceneObject* object = scene->CreateObject(kPopupScreenObject);
                _popups = object->AddComponent<PopupScreen>(_game.Data());
                _popups->Attach(*switcher, scenes.FindObjectOfType<AdManager>(true));
                // The weak token expires with the screen, which shows that the raw pointer may no
                // longer be used.
                _popupsToken = _popups->LifeToken();
                _events.AddCanvas(&_popups->Canvas());
            }
        }
    } else if (_popupsToken.expired()) {
        // The scene took the popup screen with it. This call only forgets the pointer; the next
        // Dress looks for a new switcher.
        _popups = nullptr;
    }
    // The pause screen is the pause scene's own; it only needs the pointer.
    if (PauseScreen* pause = Pause()) {
        // This runs at every Dress while the pause scene is up, so AddCanvas has to accept a
        // canvas it already knows. The same holds for the advisor and the consent screen.
        _events.AddCanvas(&pause->Canvas());
    }
    // The Zap tutorial's hand taps the Zap button of the battle screen.
    if (UITutorialPointer* pointer = TutorialPointer()) {
        BattleScreen* battle = Battle();
        engine::ui::Button* zap = battle != nullptr ? battle->ZapButton().Button() : nullptr;
        // Worked out again at each call because the button can move or be hidden; without an
        // active button the hand gets no target.
        pointer->ZapButton = zap != nullptr && zap->ActiveInHierarchy()
                                 ? std::optional<engine::ui::Vec2>(zap->WorldRect().Center())
                                 : std::nullopt;
    }
    // The tutorials' advisor takes the taps that go on to its next line.
    if (UIAdvisorOverlay* advisor = Advisor()) {
        _events.AddCanvas(&advisor->Canvas());
    }
    // The consent screen is the first-start scene's own; the window only draws it and points.
    if (auto* screen = FindScreen<FirstStartScreen>(scenes, Application::s_gdprSceneName,
                                                    kFirstStartScreenObject)) {
        _events.AddCanvas(&screen->Canvas());
        // An opener that is already set is left alone, so this does not replace it at each frame.
        if (!screen->Popup().OpenUrl) {
            screen->Popup().OpenUrl = _openUrl;
        }
    }
}

// Draw calls this every frame, so a screen added by Dress gets its size before it is first drawn.
// The recorder gets each call too, but writes an entry only when the size differs from the last.
void PlayScreens::SetScreenSize(engine::ui::Vec2 pixels) {
    if (_recorder != nullptr) {
        _recorder->ScreenSize(pixels);
    }
    engine::SceneManager& scenes = _game.Runner().Scenes();
    if (auto* battle =
            FindScreen<BattleScreen>(scenes, Application::s_battleSceneName, kBattleScreenObject)) {
        battle->Canvas().SetScreenSize(pixels);
    }
    if (auto* pages =
            FindScreen<PageScreen>(scenes, Application::s_mainSceneName, kPageScreenObject)) {
        // A page canvas that is not active is neither sized here nor drawn, so it takes up the
        // current size at the first call after it becomes active.
        if (pages->Canvas().active) {
            pages->Canvas().SetScreenSize(pixels);
        }
    }
    if (auto* first = FindScreen<FirstStartScreen>(scenes, Application::s_gdprSceneName,
                                                   kFirstStartScreenObject)) {
        first->Canvas().SetScreenSize(pixels);
    }
    if (PauseScreen* pause = Pause()) {
        pause->Canvas().SetScreenSize(pixels);
    }
    if (UIAdvisorOverlay* advisor = Advisor()) {
        advisor->Canvas().SetScreenSize(pixels);
    }
    if (UITutorialPointer* pointer = TutorialPointer()) {
        pointer->Canvas().SetScreenSize(pixels);
    }
    // The scene may have been unloaded since the last Dress, leaving _popups set but dangling, so
    // the token is checked before the pointer is used.
    if (_popups != nullptr && !_popupsToken.expired()) {
        _popups->Canvas().SetScreenSize(pixels);
    }
    if (auto* video = FindScreen<BonusVideoScreen>(scenes, Application::s_mainSceneName,
                                                   kBonusVideoScreenObject)) {
        video->Canvas().SetScreenSize(pixels);
    }
}

// The order of the blocks is the stacking order: battle, pages, consent, pause, advisor, tutorial
// hand, popups, bonus video, and the cover last. Moving a block changes which screen hides which.
void PlayScreens::Draw(engine::DrawList& list, engine::ui::Vec2 pixels, float time) {
    SetScreenSize(pixels);
    engine::SceneManager& scenes = _game.Runner().Scenes();
    if (auto* battle =
            FindScreen<BattleScreen>(scenes, Application::s_battleSceneName, kBattleScreenObject)) {
        battle->Canvas().Draw(list);
    }
    if (auto* pages =
            FindScreen<PageScreen>(scenes, Application::s_mainSceneName, kPageScreenObject)) {
        if (pages->Canvas().active) {
            pages->Canvas().Draw(list);
        }
    }
    if (auto* first = FindScreen<FirstStartScreen>(scenes, Application::s_gdprSceneName,
                                                   kFirstStartScreenObject)) {
        first->Canvas().Draw(list);
    }
    if (PauseScreen* pause = Pause()) {
        pause->Canvas().Draw(list);
    }
    if (UIAdvisorOverlay* advisor = Advisor()) {
        // Only the drawing depends on the advisor being active; its canvas is sized either way.
        if (advisor->Owner()->ActiveInHierarchy()) {
            advisor->Canvas().Draw(list);
        }
    }
    if (UITutorialPointer* pointer = TutorialPointer()) {
        pointer->Canvas().Draw(list);
    }
    if (_popups != nullptr && !_popupsToken.expired()) {
        _popups->Canvas().Draw(list);
    }
    if (auto* video = FindScreen<BonusVideoScreen>(scenes, Application::s_mainSceneName,
                                                   kBonusVideoScreenObject)) {
        // The video screen stays in the main scene between videos, so it must be skipped while
        // nothing plays.
        if (video->IsShowing()) {
            video->Canvas().Draw(list);
        }
    }
    // The prestige transition covers the screen the same way while the run is reset.
    float cover =
        std::max(LoadingCoverView::Coverage(scenes), LoadingCoverView::PrestigeCoverage(scenes));
    // Before the first scene is up there is nothing to show but the cover.
    if (!AnyScreen()) {
        cover = 1.0f;
    }
    // The cover takes the stronger of the loading and prestige values: 0.3 and 0.8 give 0.8. With
    // no scene up it is 1, whatever those two say.
    LoadingCoverView::Draw(list, {0, 0, pixels.x, pixels.y}, cover, time);
}

// Only the battle and consent scenes count. The main scene alone does not lift the full cover,
// since the battle behind its pages would still be missing.
bool PlayScreens::AnyScreen() const {
    engine::SceneManager& scenes = _game.Runner().Scenes();
    return scenes.GetSceneByName(Application::s_battleSceneName) != nullptr ||
           scenes.GetSceneByName(Application::s_gdprSceneName) != nullptr;
}

}  // namespace VorlApp
