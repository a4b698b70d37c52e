/*
 * Runs the UI's frame work on the shared `GameData`: once the app is ready it applies the
 * requested page, the render textures for the quality level and the ad boost timer. Page changes
 * and boost presses do not act at once; their handlers store `_nextPage` or set a flag, and
 * `Update` takes them up. The sound and music toggles write to the player directly.
 * `FollowSharedRecords` runs before the rest of each frame so that the handlers move along when
 * the UI record is replaced.
 */
#include "ui/UIController.h"

#include <algorithm>

#include "app/AppConnector.h"
#include "app/Application.h"
#include "app/ApplicationRequests.h"
#include "app/GameEvent.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/FrameClock.h"
#include "engine/SceneObject.h"
#include "engine/WallClock.h"
#include "meta/AdBoostTimer.h"

namespace VorlApp {

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
}  // namespace

UIController::UIController(GameData* gameData, const engine::WallClock* wallClock)
    : _gameData(gameData), _wallClock(wallClock) {}

// The focus event is joined by hand in `FollowSharedRecords`, not through `SubscribeTo`, so it is
// left by hand too. Otherwise the event would keep a handler on a destroyed object.
UIController::~UIController() {
    if (_focusEvent != nullptr) {
        _focusEvent->Remove(Event::Action::Of<static_cast<void (UIController::*)()>(
                                &UIController::OnApplicationFocus)>(this));
    }
}

// Tried again on each update until the app is ready; the setup below then runs once, and later
// calls return true straight away.
bool UIController::StartWhenReady() {
    if (_started) {
        return true;
    }
    GameData& data = GameData::Or(_gameData);
    if (!data.state.appIsReady) {
        return false;
    }
    _started = true;
    if (LoadingScreen != nullptr) {
        LoadingScreen->SetActive(true);
    }
    if (Owner() != nullptr) {
        // An `AppConnector` already on the owner is reused. Without an owner `_app` is not set
        // here, and the scene request below depends on it.
        _app = Owner()->GetComponent<AppConnector>();
        if (_app == nullptr) {
            _app = Owner()->AddComponent<AppConnector>();
        }
    }
    SubscribeTo(ResumeSavedBattle, Event::Action::Of<&UIController::OnResumeSavedBattle>(this));
    SubscribeTo(ClearSavedBattle, Event::Action::Of<&UIController::OnClearSavedBattle>(this));
    SubscribeTo(ToggleSound, Event::Action::Of<&UIController::OnToggleSound>(this));
    SubscribeTo(ToggleMusic, Event::Action::Of<&UIController::OnToggleMusic>(this));
    SubscribeTo(AdBoost, Event::Action::Of<&UIController::OnAdBoost>(this));
    FollowSharedRecords();
    if (_app != nullptr) {
        _overlaySceneId = _app->RequestScene(kOverlaySceneName);
    }
    // The ad boost timer: the page's segments, the saved state put right, the time away.
    _adBoostsBalancing = data.Balancing != nullptr ? data.Balancing->AdBoosts : nullptr;
    if (_adBoostsBalancing != nullptr) {
        // `FollowSharedRecords` above ran before `_adBoostsBalancing` was assigned here, so the
        // segments are built now. `Sanitize` takes them as input and has to follow, and the time
        // away is counted on the state it has put right.
        AdBoostTimer::BuildSegments(*_adBoostsBalancing, data.ui.adBoostsUIData);
        AdBoostTimer::Sanitize(*_adBoostsBalancing, data.player.ads, data.ui.adBoostsUIData);
    }
    CountTimeAway();
    data.ui.uiCamera = UICamera;
    return true;
}

void UIController::FollowSharedRecords() {
    GameData& data = GameData::Or(_gameData);
    // A different event pointer is the sign that the UI record has been replaced.
    if (data.ui.OnPageChanged != nullptr && _pageChanged != data.ui.OnPageChanged) {
        // A progress reset brings a fresh UI record: the page starts over at the battle.
        _pageChanged = data.ui.OnPageChanged;
        // Without this, `Update` would write the page chosen under the old record into the new
        // one.
        _nextPage = data.ui.buttonBar.currentPage;
        SubscribeTo(*_pageChanged,
                    EventWithData<Page>::Action::Of<&UIController::OnPageChanged>(this));
        data.ui.uiCamera = UICamera;
        // The page's segments belong to the replaced UI record too.
        if (_adBoostsBalancing != nullptr) {
            AdBoostTimer::BuildSegments(*_adBoostsBalancing, data.ui.adBoostsUIData);
        }
    }
    // Moves the handler from the old event to the new one. Either may be null: then there is
    // nothing to leave or to join.
    if (_focusEvent != data.ui.OnApplicationFocus) {
        const Event::Action action = Event::Action::Of<static_cast<void (UIController::*)()>(
            &UIController::OnApplicationFocus)>(this);
        if (_focusEvent != nullptr) {
            _focusEvent->Remove(action);
        }
        _focusEvent = data.ui.OnApplicationFocus;
        if (_focusEvent != nullptr) {
            _focusEvent->Add(action);
        }
    }
}

void UIController::Update(const engine::FrameClock& clock) {
    if (!StartWhenReady()) {
        return;
    }
    FollowSharedRecords();
    GameData& data = GameData::Or(_gameData);
    UpdateQuality(data.state.qualitySettings);
    if (data.ui.buttonBar.currentPage != _nextPage) {
        data.ui.buttonBar.currentPage = _nextPage;
    }
    Player& player = data.player;
    // Owning any bolts unlocks the talents. The feature is stored on the player, so spending the
    // bolts back to 0 does not lock them again here.
    if (!player.HasFeature(Player::UnlockedFeatures::Talents) &&
        player.currencies.bolts > VorlLib::BigInt(0)) {
        player.unlockedFeatures = player.unlockedFeatures | Player::UnlockedFeatures::Talents;
    }
    StepAdBoostTimer(clock.UnscaledDeltaTime());
    // Cleared after the timer has read it, so a press that could not be used is dropped and not
    // kept for a later frame.
    _flags = 0;
}

// Puts the textures of the present quality level into the two images. It acts when the level
// changes or when an image has been replaced, since a new image has not been given its texture
// yet.
void UIController::UpdateQuality(const State::QualitySettings& settings) {
    const Quality quality = settings.GetQuality();
    const std::shared_ptr<engine::RawImage> environment = EnvironmentRawImage.lock();
    const std::shared_ptr<engine::RawImage> units = UnitsRawImage.lock();
    // A weak pointer that never pointed anywhere and one whose image has gone both lock to
    // null; owner_before tells a new image from the one the textures went into.
    auto same = [](const std::weak_ptr<engine::RawImage>& a,
                   const std::weak_ptr<engine::RawImage>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    };
    const bool imagesChanged =
        !same(EnvironmentRawImage, _appliedEnvironment) || !same(UnitsRawImage, _appliedUnits);
    if (_currentQuality == quality && !imagesChanged) {
        return;
    }
    // The level is held to 0..3, so a value outside the range cannot index past the last texture.
    const std::size_t level = static_cast<std::size_t>(std::clamp(static_cast<int>(quality), 0, 3));
    if (environment != nullptr) {
        environment->texture = &EnvironmentRenderT[level];
    }
    if (units != nullptr) {
        units->texture = &UnitRenderT[level];
    }
    // Remembered as weak pointers, which notice a replaced image without keeping the old one
    // alive.
    _appliedEnvironment = EnvironmentRawImage;
    _appliedUnits = UnitsRawImage;
    _currentQuality = quality;
    ++_textureSwitches;
}

// The order matters: a press starts a request, a finished request pays out, and only then are the
// page's state and the button worked out, so they already include a boost won in this frame. The
// running time is taken off last.
void UIController::StepAdBoostTimer(float unscaledDeltaSeconds) {
    GameData& data = GameData::Or(_gameData);
    Player& player = data.player;
    UIAdBoostsPageUIData& page = data.ui.adBoostsUIData;
    const bool pressed = (_flags & static_cast<uint32_t>(StateFlag::PlayBoostAd)) != 0;
    // A press while the last video is still pending would ask for a second one.
    AdManager* ads = Ads();
    if (pressed && _adRequest == nullptr && ads != nullptr && _adBoostsBalancing != nullptr) {
        // The request is shared with the ad manager and looked at each frame; `AdResult` stays
        // empty until the outcome is known.
        _adRequest = std::make_shared<AdManager::AdRequest>(_adBoostID);
        ads->ShowRewardedVideo(_adRequest);
        player.statistic.RecordAdsOffered(CalendarDay::FromTicks(NowTicks()));
    }
    if (_adRequest != nullptr && _adRequest->AdResult) {
        const bool watched = *_adRequest->AdResult == AdManager::Result::Finished;
        // Applied before the save is requested below, so the save can include the boost. A video
        // that was not finished pays nothing but is still reported and saved.
        if (watched && _adBoostsBalancing != nullptr) {
            AdBoostTimer::ApplyWatchedVideo(*_adBoostsBalancing, player.ads);
        }
        // Reported once the outcome is known, as it was.
        Send(Application::AdTrackingEvent{kAdBoostContext, watched ? "watch" : "deny"});
        Send(Application::EventTriggerSave{});
        // Letting go of the request allows the next press to start a new one.
        _adRequest.reset();
    }
    AdBoostTimer::Walk(player.ads, page);
    const bool videoReady = ads != nullptr && _adRequest == nullptr && ads->AdIsReady(_adBoostID);
    page.canPressBoostButton = AdBoostTimer::CanPressBoostButton(page, player, videoReady);
    // No badge rules run yet: the boosts button's badge says a boost can be started.
    data.ui.badgeData.adBoostPageHasBadge = page.canPressBoostButton;
    AdBoostTimer::RunDown(player.ads, unscaledDeltaSeconds);
}

void UIController::CountTimeAway() {
    GameData& data = GameData::Or(_gameData);
    const Player& player = data.player;
    // Without a saved time the difference would be the clock's whole reading, so nothing is
    // counted.
    if (player.timeStampOfLastSaveInSeconds <= 0) {
        return;
    }
    // The clock gives ticks of 100 nanoseconds and the save holds seconds. Saved at 1000 and now
    // at 1090, the boosts are charged 90 seconds.
    const int64_t now = NowTicks() / kTicksPerSecond;
    AdBoostTimer::CountTimeAway(data.player.ads,
                                static_cast<double>(now - player.timeStampOfLastSaveInSeconds));
}

void UIController::OnApplicationFocus() {
    if (_started) {
        CountTimeAway();
    }
}

// A `_sendRequest` function, when set, takes the request in place of the app connector. With
// neither, the request is dropped.
void UIController::Send(const Application::Request& request) {
    if (_sendRequest) {
        _sendRequest(request);
    } else if (_app != nullptr) {
        _app->SendEvent(request);
    }
}

// Takes the clock given to the constructor, else the running application's, else the system clock,
// so there is a time even without an application.
int64_t UIController::NowTicks() const {
    const engine::WallClock* clock = _wallClock;
    if (clock == nullptr) {
        if (Application* app = Application::Instance()) {
            clock = app->Context().wallClock;
        }
    }
    if (clock != nullptr) {
        return clock->NowTicks();
    }
    static const engine::SystemWallClock systemClock;
    return systemClock.NowTicks();
}

void UIController::OnPageChanged(const Page& page) {
    _nextPage = page;
}

void UIController::OnResumeSavedBattle() {
    if (_app != nullptr) {
        _app->SendEvent(UIControllerRequests::EventResumeBattle{});
    }
}

void UIController::OnClearSavedBattle() {
    if (_app != nullptr) {
        _app->SendEvent(Application::EventTriggerSave{});
    }
}

void UIController::OnToggleSound() {
    GameData& data = GameData::Or(_gameData);
    data.player.enableSound = !data.player.enableSound;
}

void UIController::OnToggleMusic() {
    GameData& data = GameData::Or(_gameData);
    data.player.enableMusic = !data.player.enableMusic;
}

void UIController::OnAdBoost() {
    // A flag and not a counter: several presses before the next update count as one.
    _flags |= static_cast<uint32_t>(StateFlag::PlayBoostAd);
}

}  // namespace VorlApp
