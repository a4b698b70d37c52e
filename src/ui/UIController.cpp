#include "ui/UIController.h"

#include <algorithm>

#include "app/AppConnector.h"
#include "app/Application.h"
#include "app/ApplicationRequests.h"
#include "app/GameEvent.h"
#include "core/GameData.h"
#include "engine/SceneObject.h"

namespace VorlApp {

UIController::UIController(GameData* gameData) : _gameData(gameData) {}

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
    data.ui.uiCamera = UICamera;
    return true;
}

void UIController::FollowSharedRecords() {
    GameData& data = GameData::Or(_gameData);
    if (data.ui.OnPageChanged != nullptr && _pageChanged != data.ui.OnPageChanged) {
        // A progress reset brings a fresh UI record: the page starts over at the battle.
        _pageChanged = data.ui.OnPageChanged;
        _nextPage = data.ui.buttonBar.currentPage;
        SubscribeTo(*_pageChanged,
                    EventWithData<Page>::Action::Of<&UIController::OnPageChanged>(this));
        data.ui.uiCamera = UICamera;
    }
}

void UIController::Update(const engine::FrameClock& /*clock*/) {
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
    if (!player.HasFeature(Player::UnlockedFeatures::Talents) &&
        player.currencies.bolts > VorlLib::BigInt(0)) {
        player.unlockedFeatures = player.unlockedFeatures | Player::UnlockedFeatures::Talents;
    }
    _flags = 0;
}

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
    const std::size_t level = static_cast<std::size_t>(std::clamp(static_cast<int>(quality), 0, 3));
    if (environment != nullptr) {
        environment->texture = &EnvironmentRenderT[level];
    }
    if (units != nullptr) {
        units->texture = &UnitRenderT[level];
    }
    _appliedEnvironment = EnvironmentRawImage;
    _appliedUnits = UnitsRawImage;
    _currentQuality = quality;
    ++_textureSwitches;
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
    _flags |= static_cast<uint32_t>(StateFlag::PlayBoostAd);
}

}  // namespace VorlApp
