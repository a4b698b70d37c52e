#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/Application.h"
#include "app/MonoController.h"
#include "balancing/PlayerProgressionBalancing.h"
#include "balancing/RewardAttributes.h"
#include "core/State.h"
#include "core/UI.h"
#include "platform/AdManager.h"

namespace engine {
class WallClock;
}

namespace VorlApp {

class AppConnector;
class GameData;
class GameEvent;
struct CardProgressionBalancing;
struct MergeSequencesBalancing;
struct TimeRewardBalancing;

// Decides which popup is up (`UI.currentPopUp`, of which it is the only writer): one at a time,
// new Jelly levels first, then new player levels, then the queued requests of the battle and
// the grid; the offline time reward when the game starts and whenever it regains focus. It
// fills the popup's data record, turns the player's answer (the shared confirm and cancel
// events) into rewards, rewarded videos, analytics events and request results, and asks the
// application to save after every answer that paid something or moved a seen level on.
class PopupController : public MonoController {
public:
    // Its own OnApplicationFocus below takes other arguments; the component's stays callable.
    using engine::Component::OnApplicationFocus;
    using PopupID = UI::PopupID;
    using PopupRequest = VorlApp::State::PopupRequest;
    using AdID = AdManager::AdID;

    // The popup on screen is `UI.currentPopUp`; this is only the wait for the application.
    enum class State : int32_t {
        WaitingForApp = 0,
        Running = 1,
    };

    // Seen since the last frame step; cleared at the end of every step.
    enum class StateFlag : uint32_t {
        PopupConfirm = 1,
        PopupCancel = 2,
    };

    static constexpr AdID _offlineTimeID = AdID::OfflineTimeReward;
    static constexpr AdID _instantTimeID = AdID::InstantTimeReward;
    static constexpr AdID _upgradeCardID = AdID::UpgradeCard;
    static constexpr AdID _newJellyCardID = AdID::NewJellyCardDiscovered;
    static constexpr AdID _prestigeID = AdID::Prestige;

    // The multiplier of a reward taken without a watched video; with one, the reward's own
    // `CurrencyAdMultiplier` (the "Get x" the popup shows; 3 in the shipped data).
    static constexpr float kPlainMultiplier = 1.0f;
    // The multiplier a watched video pays for `reward`: its shown multiplier, at least 1.
    static float VideoMultiplier(const RewardAttributes& reward);

    static constexpr const char* kIncompleteBalancing =
        "PopupController > the balancing data lacks the player progression, time reward, Jelly "
        "progression or merge sequence records; no popups are shown.";

    // What the controller reaches outside its scene; each may be left unset.
    struct Services {
        // None: GameData::Instance().
        GameData* gameData = nullptr;
        // None: no video is ever ready, and a video asked for ends at once as failed.
        AdManager* adManager = nullptr;
        // Dates the offline time and the daily ad counters. None: the application's clock.
        const engine::WallClock* wallClock = nullptr;
        // Where save and analytics requests go. None: the AppConnector on the controller's
        // object (one is added when there is none).
        std::function<void(const Application::Request&)> sendRequest;
    };

    // The shared confirm and cancel game events (set in the scene).
    GameEvent* PopupConfirm = nullptr;
    GameEvent* PopupCancel = nullptr;

    PopupController();
    explicit PopupController(Services services);
    ~PopupController() override;

    void Start() override;
    void Update(const engine::FrameClock& clock) override;
    // One frame step: waits for the application, then steps the popup on screen.
    void Step();
    // Takes the references and subscribes once the application is ready; true once running.
    bool RunStartingRoutine();
    // The offline time reward check (at start and on every focus).
    void CheckOfflineTimeReward();

    // --- inspection ------------------------------------------------------------------------
    State GetState() const { return _state; }
    bool IsRunning() const { return _state == State::Running; }
    uint32_t Flags() const { return _flags; }
    const RewardAttributes& PendingJellyReward() const { return _pendingJellyReward; }
    const RewardAttributes& PendingTimeReward() const { return _pendingTimeReward; }
    const PlayerProgressionBalancing::RewardEntry* PendingRewardEntry() const {
        return _pendingRewardEntry;
    }
    const std::shared_ptr<AdManager::AdRequest>& CurrentAdRequest() const { return _adRequest; }
    std::optional<bool> PrestigeHeadStart() const { return _prestigeHeadStart; }

private:
    void OnPopupConfirm();
    void OnPopupCancel();
    void OnExecutePrestige(const bool& withHeadStart);
    void OnApplicationFocus();
    // Subscribes to the shared records' events again when a progress reset replaced them.
    void FollowSharedRecords();

    bool Has(StateFlag flag) const { return (_flags & static_cast<uint32_t>(flag)) != 0; }

    // Counts the absence since the last save (or since the last count) into the player's
    // offline seconds; false when the check stops before counting.
    bool CountOfflineTime();
    // Offers the counted offline time when it is due; waits while the card cost is unknown.
    void OfferOfflineTimeReward();

    void ChooseNextPopup();
    bool ChooseJellyLevel();
    bool ChoosePlayerLevel();
    void ChooseRequest();

    void StepPlayerLvl();
    void StepJellyLvl();
    void StepResultPopup();
    void StepUpgradeCard();
    void StepTimeReward();
    void StepInstantTimeReward();
    void StepPrestige();

    void Close();
    bool AdIsReady(AdID id) const;
    void RequestRewardedVideo(AdID id);
    bool AdRequestDone() const { return _adRequest != nullptr && _adRequest->AdResult; }
    // A video asked for and not yet ended: the popup's buttons wait for it.
    bool VideoPending() const { return _adRequest != nullptr && !_adRequest->AdResult; }
    bool VideoWatched() const;
    void CountAdOffer();
    void RequestSave();
    void SendAdTracking(const char* context, bool watched);
    void Send(const Application::Request& request);
    // Takes the head of the queue off with `result`.
    void FinishHeadRequest(PopupRequest::Result result);
    std::shared_ptr<PopupRequest> HeadRequest() const;
    int64_t NowTicks() const;

    Services _services;
    State _state = State::WaitingForApp;
    uint32_t _flags = 0;
    AppConnector* _app = nullptr;
    Player* _player = nullptr;
    Player::Progression* _progression = nullptr;
    const PlayerProgressionBalancing* _playerProgressionBalancing = nullptr;
    const TimeRewardBalancing* _timeRewardBalancing = nullptr;
    const CardProgressionBalancing* _jellyBalancing = nullptr;
    const MergeSequencesBalancing* _mergeSequencesBalancing = nullptr;
    VorlApp::State* _stateData = nullptr;
    UI* _ui = nullptr;
    const PlayerProgressionBalancing::RewardEntry* _pendingRewardEntry = nullptr;
    RewardAttributes _pendingJellyReward;
    RewardAttributes _pendingTimeReward;
    AdManager* _adManager = nullptr;
    std::shared_ptr<AdManager::AdRequest> _adRequest;
    std::optional<bool> _prestigeHeadStart;

    // The events subscribed to, to notice a progress reset that replaced them.
    std::shared_ptr<Event> _focusEvent;
    std::shared_ptr<EventWithData<bool>> _prestigeEvent;
    bool _subscribedToGameEvents = false;
    bool _reportedIncompleteBalancing = false;
    // The moment up to which absences are counted: a second check before the next save must
    // not count the same absence again.
    int64_t _offlineCountedUntilSeconds = 0;
    // The start's offline time waits for the grid to price its cards.
    bool _offlineOfferPending = false;
};

}  // namespace VorlApp
