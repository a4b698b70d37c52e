/*
 * Runs the popup flow as a state machine stepped once per frame, with UI.currentPopUp as its
 * state. While no popup is up, a step looks for the next one, fills its data record and sets the
 * id; later steps wait for the answer, pay, report and set the id back to None. Event handlers
 * just note the answers, and a video's outcome is polled from the shared ad request. The reward on
 * offer is kept in members from the choice to the payment, so the amount shown is the amount paid.
 */
#include "ui/PopupController.h"

#include <algorithm>
#include <cmath>

#include "app/AppConnector.h"
#include "app/GameEvent.h"
#include "balancing/Balancing.h"
#include "balancing/CardProgressionBalancing.h"
#include "balancing/MergeSequencesBalancing.h"
#include "balancing/TimeRewardBalancing.h"
#include "core/GameData.h"
#include "core/SavedCount.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/WallClock.h"
#include "meta/LevelRewards.h"
#include "meta/TimeRewards.h"

namespace VorlApp {

namespace {

using Result = State::PopupRequest::Result;

constexpr const char* kNewCardContext = "new_card_discovered";
constexpr const char* kUpgradeCardContext = "upgrade_card";
constexpr const char* kOfflineContext = "offline_time_reward";
constexpr const char* kInstantContext = "instant_time_reward";
constexpr const char* kPrestigeContext = "prestige_headstart";

// Whole seconds for a popup's text; a broken record's huge or invalid hours stay in range.
int32_t SecondsAsInt(float seconds) {
    // Written as a negated comparison so that NaN, which compares false with everything, also ends
    // up as 0.
    if (!(seconds > 0.0f)) {
        return 0;
    }
    // 2147483520 is the largest float below 2^31; the next one up is 2^31 itself, which no longer
    // fits an int32_t, and converting it would be undefined.
    return seconds >= 2147483520.0f ? 2147483520 : static_cast<int32_t>(seconds);
}

}  // namespace

PopupController::PopupController() = default;

PopupController::PopupController(Services services) : _services(std::move(services)) {}

PopupController::~PopupController() = default;

void PopupController::Start() {
    // This may fail when the application is not ready yet; Step then tries again every frame, so
    // the result can be ignored here.
    RunStartingRoutine();
}

void PopupController::Update(const engine::FrameClock&) {
    Step();
}

// Either returns false before it has taken any reference or subscribed to anything, or runs
// through to Running. That makes it repeatable each frame, and a call once running changes
// nothing.
bool PopupController::RunStartingRoutine() {
    if (_state == State::Running) {
        return true;
    }
    GameData& data = GameData::Or(_services.gameData);
    if (!data.state.appIsReady) {
        return false;
    }
    const Balancing* root = data.Balancing;
    if (root == nullptr || root->PlayerProgression == nullptr || root->TimeRewards == nullptr ||
        root->JellyProgression == nullptr || root->MergeSequences == nullptr) {
        // Step comes back here every frame while the records are missing, so the flag keeps the
        // error to a single log line.
        if (!_reportedIncompleteBalancing) {
            engine::LogError(kIncompleteBalancing);
            _reportedIncompleteBalancing = true;
        }
        return false;
    }
    // The pointers below are taken once and kept for the controller's life. They are null until
    // this point, which is why the steps and checks that use them first make sure the state is
    // Running.
    _player = &data.player;
    _progression = &data.player.progression;
    _stateData = &data.state;
    _ui = &data.ui;
    _playerProgressionBalancing = root->PlayerProgression;
    _timeRewardBalancing = root->TimeRewards;
    _jellyBalancing = root->JellyProgression;
    _mergeSequencesBalancing = root->MergeSequences;
    _adManager = _services.adManager;
    // The connector is needed only when no sendRequest was handed in; one already on the object is
    // used before a new one is added.
    if (!_services.sendRequest && _app == nullptr && Owner() != nullptr) {
        _app = Owner()->GetComponent<AppConnector>();
        if (_app == nullptr) {
            _app = Owner()->AddComponent<AppConnector>();
        }
    }
    // A clock passed in wins over the application's. If there is neither, NowTicks falls back to
    // the system clock.
    if (_services.wallClock == nullptr) {
        if (Application* app = Application::Instance()) {
            _services.wallClock = app->Context().wallClock;
        }
    }

    if (!_subscribedToGameEvents) {
        SubscribeTo(PopupConfirm, Event::Action::Of<&PopupController::OnPopupConfirm>(this));
        SubscribeTo(PopupCancel, Event::Action::Of<&PopupController::OnPopupCancel>(this));
        _subscribedToGameEvents = true;
    }
    FollowSharedRecords();
    _pendingJellyReward = RewardAttributes{};
    // The state has to change before the check, because CheckOfflineTimeReward returns at once in
    // any other state and the absence before this start would not be counted here.
    _state = State::Running;
    CheckOfflineTimeReward();
    return true;
}

void PopupController::FollowSharedRecords() {
    // A reset is noticed by comparing event objects, not values. Holding the old events as shared
    // pointers keeps them alive, so a new event cannot turn up at an old address and pass for the
    // same one.
    if (_focusEvent == _ui->OnApplicationFocus &&
        _prestigeEvent == _ui->prestigePopupUIData.ExecutePrestige) {
        return;
    }
    // On the first call, from RunStartingRoutine, there is no earlier event and so nothing to
    // drop.
    if (_focusEvent != nullptr) {
        // A progress reset replaced the records: nothing of the old popup carries over.
        _adRequest.reset();
        _prestigeHeadStart.reset();
        _pendingRewardEntry = nullptr;
        _offlineOfferPending = false;
    }
    _focusEvent = _ui->OnApplicationFocus;
    _prestigeEvent = _ui->prestigePopupUIData.ExecutePrestige;
    // The cast picks the overload without arguments; the name alone is ambiguous beside the one
    // inherited from Component.
    SubscribeTo(*_focusEvent, Event::Action::Of<static_cast<void (PopupController::*)()>(
                                  &PopupController::OnApplicationFocus)>(this));
    SubscribeTo(*_prestigeEvent,
                EventWithData<bool>::Action::Of<&PopupController::OnExecutePrestige>(this));
}

// --- Event handlers ---------------------------------------------------------------------------

void PopupController::OnPopupConfirm() {
    // The answer is only noted here and acted on in the next Step, so the code that raises the
    // event never runs rewards or closes the popup from inside its own call.
    _flags |= static_cast<uint32_t>(StateFlag::PopupConfirm);
}

void PopupController::OnPopupCancel() {
    _flags |= static_cast<uint32_t>(StateFlag::PopupCancel);
}

void PopupController::OnExecutePrestige(const bool& withHeadStart) {
    // Three cases are kept apart: empty means no answer yet, true asks for the head start and its
    // video, false goes on without it.
    _prestigeHeadStart = withHeadStart;
}

void PopupController::OnApplicationFocus() {
    // Subscriptions of a replaced record are kept alive but no longer belong to the game.
    if (_state != State::Running || _focusEvent != _ui->OnApplicationFocus) {
        return;
    }
    CheckOfflineTimeReward();
}

// --- Offline time reward ----------------------------------------------------------------------

void PopupController::CheckOfflineTimeReward() {
    if (_state != State::Running) {
        return;
    }
    if (!CountOfflineTime()) {
        return;
    }
    // Set after every successful count, even one of 0 seconds, since seconds from earlier checks
    // may still be waiting in the player's total.
    _offlineOfferPending = true;
    OfferOfflineTimeReward();
}

// When this returns false the absence is not lost by the refusal itself: the counted-until mark
// has not moved, so a later check still measures from the same mark or from the last save,
// whichever is later.
bool PopupController::CountOfflineTime() {
    if (!_player->HasFeature(Player::UnlockedFeatures::OfflineTimeRewards)) {
        return false;
    }
    if (_player->timeStampOfLastSaveInSeconds <= 0 || _ui->currentPopUp != PopupID::None ||
        _stateData->adIsPlaying) {
        return false;
    }
    // Example: last save at 1000 and now 1600 adds 600 and moves the mark to 1600. A second focus
    // at 1700 with no save between starts from 1600 and adds 100, not 700. With the clock set back
    // to 1500 it adds 0 and the mark stays at 1600.
    const int64_t now = engine::SecondsFromTicks(NowTicks());
    const int64_t from =
        std::max(_player->timeStampOfLastSaveInSeconds, _offlineCountedUntilSeconds);
    // A clock set back pays nothing and takes nothing from the time already counted.
    const int64_t seconds = std::max<int64_t>(0, now - from);
    _player->offlineTimeInSeconds += static_cast<float>(seconds);
    _offlineCountedUntilSeconds = std::max(_offlineCountedUntilSeconds, now);
    return true;
}

void PopupController::OfferOfflineTimeReward() {
    // A time counted earlier is offered later: it waits, like the check itself, while another
    // popup is up or a video plays.
    if (!_offlineOfferPending || _ui->currentPopUp != PopupID::None || _stateData->adIsPlaying) {
        return;
    }
    const VorlLib::BigInt& cardCost = _stateData->mergeGrid.currentCardCost;
    // Until the grid has priced its cards the time cannot be priced either; it stays counted
    // and is offered once the price is known.
    if (!(cardCost > VorlLib::BigInt::zero)) {
        return;
    }
    // Cleared before the due check, so a time that is too short is not priced again every frame.
    // Its seconds stay in the player's total, and the next successful count adds to them and
    // offers the sum.
    _offlineOfferPending = false;
    const float offlineSeconds = _player->offlineTimeInSeconds;
    const float hours = TimeRewards::CalcOfflineHours(*_timeRewardBalancing, offlineSeconds);
    _pendingTimeReward = TimeRewards::CalcGoldReward(*_timeRewardBalancing, hours, cardCost);
    if (!TimeRewards::IsOfflineRewardDue(*_timeRewardBalancing, offlineSeconds,
                                         _pendingTimeReward)) {
        return;
    }
    UITimeRewardOfflinePopupUIData& popup = _ui->timeRewardOfflinePopupUIData;
    // The popup gets a pointer to the member, not a copy, so _pendingTimeReward must not change
    // while this popup is up. The instant reward can share it because one popup is shown at a
    // time.
    popup.goldReward = &_pendingTimeReward;
    popup.goldPerHour = TimeRewards::CalcProductionRate(*_timeRewardBalancing, cardCost);
    popup.timeOfflineSeconds = SecondsAsInt(offlineSeconds);
    _ui->isAdVideoAvailable = AdIsReady(_offlineTimeID);
    if (_ui->isAdVideoAvailable) {
        CountAdOffer();
    }
    // The seconds have now been turned into the pending reward; left in the total, they would be
    // offered a second time after the next absence.
    _player->offlineTimeInSeconds = 0.0f;
    // A finished request left over from an earlier popup would read as an answer in the first step
    // and pay at once.
    _adRequest.reset();
    _ui->currentPopUp = PopupID::TimeReward;
}

// --- Frame step -------------------------------------------------------------------------------

void PopupController::Step() {
    if (_state != State::Running) {
        RunStartingRoutine();
        // Answers that arrive while waiting belong to no popup and must not reach the first one
        // shown.
        _flags = 0;
        return;
    }
    // Comes before the switch, so that a reset clears the old ad request and pending entry before
    // any popup step can use them.
    FollowSharedRecords();
    switch (_ui->currentPopUp) {
        case PopupID::None:
            // A popup chosen here is first stepped in the next frame. The flags are cleared below,
            // so an answer noted before it came up cannot confirm it.
            ChooseNextPopup();
            break;
        case PopupID::PlayerLvl:
            StepPlayerLvl();
            break;
        case PopupID::JellyLvl:
            StepJellyLvl();
            break;
        case PopupID::StageCompleted:
        case PopupID::GameOver:
            StepResultPopup();
            break;
        case PopupID::UpgradeCard:
            StepUpgradeCard();
            break;
        case PopupID::TimeReward:
            StepTimeReward();
            break;
        case PopupID::InstantTimeReward:
            StepInstantTimeReward();
            break;
        case PopupID::Prestige:
            StepPrestige();
            break;
        case PopupID::FirstStart:
        default:
            // Driven by the consent flow, or a value this flow does not know: left alone.
            break;
    }
    _flags = 0;
}

void PopupController::ChooseNextPopup() {
    // The offline offer goes first. If it is still waiting for a card price, or turns out not to
    // be due, no popup is set and the search carries on below.
    if (_offlineOfferPending) {
        OfferOfflineTimeReward();
        if (_ui->currentPopUp != PopupID::None) {
            return;
        }
    }
    // True means this frame is used up, not that a popup is up: a level with nothing to show is
    // marked as seen and also returns true. Several such levels are passed one per frame.
    if (ChooseJellyLevel()) {
        return;
    }
    if (ChoosePlayerLevel()) {
        return;
    }
    ChooseRequest();
}

bool PopupController::ChooseJellyLevel() {
    const std::optional<int> level = LevelRewards::NextJellyLevel(
        _progression->maxSeenJellyLevel, _player->mergeGrid.GetMaxJellyLvl());
    if (!level) {
        return false;
    }
    LevelRewards::FillJellyReward(*_jellyBalancing, *level, _stateData->mergeGrid.currentCardCost,
                                  _pendingJellyReward);
    if (!LevelRewards::JellyRewardShowsPopup(*level, _pendingJellyReward)) {
        // Nothing to pay: the level counts as seen, and the next frame looks again.
        IncrementSavedCount(_progression->maxSeenJellyLevel);
        return true;
    }
    UINewCardDiscoveredPopupUIData& popup = _ui->newCardDiscoveredUIData;
    // Starts from an empty record so that nothing from the previous card shows through.
    popup = UINewCardDiscoveredPopupUIData{};
    popup.cardLevel = *level;
    popup.reward = &_pendingJellyReward;
    const MergeSequenceAttributes::Entry* entry = MergeSequencesBalancing::GetMergeSequenceEntry(
        *_mergeSequencesBalancing, MergeSequencesBalancing::ContentType::Jelly, *level);
    popup.cardDefinition = entry != nullptr ? entry->GridDefinition : nullptr;
    // During the part of the tutorial that bars ads the video is not offered even when one is
    // loaded, and no ad offer is counted.
    _ui->isAdVideoAvailable = AdIsReady(_newJellyCardID) && _stateData->tutorialData.canShowAds;
    if (_ui->isAdVideoAvailable) {
        CountAdOffer();
    }
    _adRequest.reset();
    _ui->currentPopUp = PopupID::JellyLvl;
    return true;
}

bool PopupController::ChoosePlayerLevel() {
    const std::optional<int> next =
        LevelRewards::NextPlayerLevel(_progression->maxSeenPlayerLevel, _progression->level);
    if (!next) {
        return false;
    }
    const PlayerProgressionBalancing::RewardEntry* entry =
        LevelRewards::FindReward(*_playerProgressionBalancing, *next);
    // A level without a reward entry counts as seen without a popup; otherwise the same level
    // would be found again every frame and hold back the requests behind it.
    if (entry == nullptr) {
        IncrementSavedCount(_progression->maxSeenPlayerLevel);
        return true;
    }
    // Kept for StepPlayerLvl, which pays from this entry, the same one whose reward the popup
    // shows.
    _pendingRewardEntry = entry;
    _ui->levelUpUIData = UILevelUpPopupUIData{};
    _ui->levelUpUIData.playerLevel = *next;
    _ui->levelUpUIData.reward = entry->reward;
    _adRequest.reset();
    _ui->currentPopUp = PopupID::PlayerLvl;
    return true;
}

void PopupController::ChooseRequest() {
    // The request is only looked at here. It stays at the head of the queue while its popup is up,
    // and FinishHeadRequest takes it off with the answer.
    std::shared_ptr<PopupRequest> request = HeadRequest();
    if (request == nullptr) {
        return;
    }
    _adRequest.reset();
    switch (request->id) {
        case PopupID::StageCompleted:
            // The request's own action runs before the id is set, so the popup does not yet count
            // as shown while it runs.
            if (request->action) {
                request->action();
            }
            _ui->currentPopUp = PopupID::StageCompleted;
            return;
        case PopupID::GameOver:
            _ui->currentPopUp = PopupID::GameOver;
            return;
        case PopupID::UpgradeCard:
            if (!AdIsReady(_upgradeCardID)) {
                // The upgrade is only ever paid by a video.
                FinishHeadRequest(Result::Declined);
                return;
            }
            if (request->action) {
                request->action();
            }
            CountAdOffer();
            _ui->currentPopUp = PopupID::UpgradeCard;
            return;
        case PopupID::InstantTimeReward: {
            const VorlLib::BigInt& cardCost = _stateData->mergeGrid.currentCardCost;
            const float hours = TimeRewards::CalcInstantForwardTime(
                *_timeRewardBalancing, _player->mergeGrid.isBrokeTimeReward);
            _pendingTimeReward =
                TimeRewards::CalcGoldReward(*_timeRewardBalancing, hours, cardCost);
            UITimeRewardInstantPopupUIData& popup = _ui->timeRewardInstantPopupUIData;
            // Availability is read once and kept in the popup's record. StepInstantTimeReward goes
            // by this value, so the answer is handled according to what the popup offered even if
            // a video loads or expires meanwhile.
            popup.adIsAvailable = AdIsReady(_instantTimeID);
            popup.goldReward = &_pendingTimeReward;
            popup.goldPerHour = TimeRewards::CalcProductionRate(*_timeRewardBalancing, cardCost);
            // The hours become seconds for the text: 2 hours show as 7200.
            popup.timeSkippedSeconds = SecondsAsInt(hours * 3600.0f);
            if (popup.adIsAvailable) {
                CountAdOffer();
            }
            _ui->currentPopUp = PopupID::InstantTimeReward;
            return;
        }
        case PopupID::Prestige:
            if (request->action) {
                request->action();
            }
            // An answer left from before must not decide this popup in its first step.
            _prestigeHeadStart.reset();
            _ui->currentPopUp = PopupID::Prestige;
            return;
        case PopupID::None:
        case PopupID::PlayerLvl:
        case PopupID::JellyLvl:
        case PopupID::TimeReward:
        case PopupID::FirstStart:
            break;
    }
    // Nobody asks for these; a request that does would block the queue for ever.
    engine::LogWarning("PopupController > a popup request of an id that is never asked for (" +
                       std::to_string(static_cast<int>(request->id)) + ") was declined.");
    FinishHeadRequest(Result::Declined);
}

// --- Popups on screen -------------------------------------------------------------------------

void PopupController::StepPlayerLvl() {
    // Only a confirm closes this popup; a cancel is dropped with the flags at the end of the step.
    if (!Has(StateFlag::PopupConfirm)) {
        return;
    }
    if (_pendingRewardEntry != nullptr && _pendingRewardEntry->reward != nullptr) {
        _player->GiveRewards(*_pendingRewardEntry->reward, kPlainMultiplier);
    }
    _pendingRewardEntry = nullptr;
    // The level moves on even when the entry holds no reward, or the same popup would come up
    // again in the next frame.
    IncrementSavedCount(_progression->maxSeenPlayerLevel);
    RequestSave();
    Close();
}

void PopupController::StepJellyLvl() {
    // Comes before the flags are read, so a button pressed while the video runs can neither pay
    // early nor ask for a second video.
    if (VideoPending()) {
        return;
    }
    // The first confirm only asks for the video; payment follows in a later step. Without an ad
    // service the request has already failed when this returns, so the next step pays the plain
    // reward. If confirm and cancel arrive in the same frame, confirm wins.
    if (Has(StateFlag::PopupConfirm) && _adRequest == nullptr) {
        RequestRewardedVideo(_newJellyCardID);
        return;
    }
    if (!Has(StateFlag::PopupCancel) && !AdRequestDone()) {
        return;
    }
    const bool watched = VideoWatched();
    // The reward is paid in every case; the video only raises it. With a multiplier of 3, a
    // finished video pays three times the reward, while a cancel or a failed video pays it once.
    _player->GiveRewards(_pendingJellyReward,
                         watched ? VideoMultiplier(_pendingJellyReward) : kPlainMultiplier);
    SendAdTracking(kNewCardContext, watched);
    IncrementSavedCount(_progression->maxSeenJellyLevel);
    _adRequest.reset();
    RequestSave();
    Close();
}

void PopupController::StepResultPopup() {
    if (!Has(StateFlag::PopupConfirm) && !Has(StateFlag::PopupCancel)) {
        return;
    }
    // Either button gives the same result, as this popup has nothing to refuse.
    FinishHeadRequest(Result::Confirmed);
    RequestSave();
    Close();
}

void PopupController::StepUpgradeCard() {
    if (VideoPending()) {
        return;
    }
    if (Has(StateFlag::PopupConfirm) && _adRequest == nullptr) {
        RequestRewardedVideo(_upgradeCardID);
        return;
    }
    if (!Has(StateFlag::PopupCancel) && !AdRequestDone()) {
        return;
    }
    const bool watched = VideoWatched();
    // Nothing is paid here. Whoever queued the request learns from its result whether the upgrade
    // was earned, and a video that failed counts as declined.
    FinishHeadRequest(watched ? Result::Accepted : Result::Declined);
    SendAdTracking(kUpgradeCardContext, watched);
    _adRequest.reset();
    RequestSave();
    Close();
}

void PopupController::StepTimeReward() {
    if (VideoPending()) {
        return;
    }
    if (Has(StateFlag::PopupConfirm) && _adRequest == nullptr) {
        RequestRewardedVideo(_offlineTimeID);
        return;
    }
    if (!Has(StateFlag::PopupCancel) && !AdRequestDone()) {
        return;
    }
    const bool watched = VideoWatched();
    // Same payment rule as for a new card. No queued request is answered, because this popup comes
    // from the offline check and not from the queue.
    _player->GiveRewards(_pendingTimeReward,
                         watched ? VideoMultiplier(_pendingTimeReward) : kPlainMultiplier);
    SendAdTracking(kOfflineContext, watched);
    _adRequest.reset();
    RequestSave();
    Close();
}

void PopupController::StepInstantTimeReward() {
    if (_adRequest == nullptr) {
        if (Has(StateFlag::PopupConfirm)) {
            // With no video on offer, a confirm merely acknowledges the popup: the request ends as
            // Confirmed and no gold is paid.
            if (_ui->timeRewardInstantPopupUIData.adIsAvailable) {
                RequestRewardedVideo(_instantTimeID);
            } else {
                FinishHeadRequest(Result::Confirmed);
                Close();
            }
        } else if (Has(StateFlag::PopupCancel)) {
            SendAdTracking(kInstantContext, false);
            FinishHeadRequest(Result::Declined);
            Close();
        }
        return;
    }
    // Covers a video still running; a cancel pressed meanwhile is not looked at.
    if (!AdRequestDone()) {
        return;
    }
    const bool watched = VideoWatched();
    // Here the video buys the reward itself, so it is paid at the plain multiplier, and not at all
    // when the video was not finished.
    if (watched) {
        FinishHeadRequest(Result::Accepted);
        _player->GiveRewards(_pendingTimeReward, kPlainMultiplier);
        RequestSave();
    } else {
        FinishHeadRequest(Result::Declined);
    }
    SendAdTracking(kInstantContext, watched);
    _adRequest.reset();
    Close();
}

void PopupController::StepPrestige() {
    if (VideoPending()) {
        // The head-start video decides; another answer meanwhile is dropped.
        _prestigeHeadStart.reset();
        return;
    }
    if (_prestigeHeadStart) {
        const bool withHeadStart = *_prestigeHeadStart;
        _prestigeHeadStart.reset();
        if (withHeadStart) {
            // The popup stays up after this. A later step finds the video's result and settles the
            // request below.
            if (_adRequest == nullptr) {
                RequestRewardedVideo(_prestigeID);
            }
            return;
        }
        // The result tells the three outcomes apart: Confirmed is a prestige without the head
        // start, Accepted one with the video watched, Declined a cancel or an unfinished video.
        FinishHeadRequest(Result::Confirmed);
        _ui->OnPageChanged->Raise(ButtonBarPage::Talents);
        // Unlike the other popups, which count their ad offer when they come up, this one counts
        // it with the answer, once on each of the two paths that close it.
        CountAdOffer();
        SendAdTracking(kPrestigeContext, false);
        _adRequest.reset();
        RequestSave();
        Close();
        return;
    }
    // PopupConfirm is not read in this step; a yes arrives through OnExecutePrestige with its
    // choice.
    if (!Has(StateFlag::PopupCancel) && !AdRequestDone()) {
        return;
    }
    const bool watched = VideoWatched();
    FinishHeadRequest(watched ? Result::Accepted : Result::Declined);
    if (watched) {
        _ui->OnPageChanged->Raise(ButtonBarPage::Talents);
    }
    SendAdTracking(kPrestigeContext, watched);
    _adRequest.reset();
    RequestSave();
    CountAdOffer();
    Close();
}

// --- Helpers ----------------------------------------------------------------------------------

void PopupController::Close() {
    // The next popup is chosen in the following step at the earliest, so the id reads None in
    // between.
    _ui->currentPopUp = PopupID::None;
}

bool PopupController::AdIsReady(AdID id) const {
    return _adManager != nullptr && _adManager->AdIsReady(id);
}

void PopupController::RequestRewardedVideo(AdID id) {
    _adRequest = std::make_shared<AdManager::AdRequest>(id);
    if (_adManager == nullptr) {
        // No ad service in this build: the video cannot be watched.
        _adRequest->AdResult = AdManager::Result::Failed;
        return;
    }
    // The outcome is not delivered by a callback: the manager is handed the shared request, and
    // the steps poll its AdResult until it is set.
    _adManager->ShowRewardedVideo(_adRequest);
}

float PopupController::VideoMultiplier(const RewardAttributes& reward) {
    // What the "Get x" button shows is what a watched video pays.
    const float shown = reward.CurrencyAdMultiplier;
    // Examples: 3 stays 3, 0.5 becomes 1, and infinity or NaN becomes 1, so a watched video never
    // pays less than none.
    return std::isfinite(shown) ? std::max(shown, kPlainMultiplier) : kPlainMultiplier;
}

bool PopupController::VideoWatched() const {
    // No request, no result yet and any result but Finished all count as not watched, so a step
    // that was cancelled can call this without checking for a request.
    return _adRequest != nullptr && _adRequest->AdResult &&
           *_adRequest->AdResult == AdManager::Result::Finished;
}

void PopupController::CountAdOffer() {
    _player->statistic.RecordAdsOffered(CalendarDay::FromTicks(NowTicks()));
}

void PopupController::RequestSave() {
    Send(Application::EventTriggerSave{});
}

void PopupController::SendAdTracking(const char* context, bool watched) {
    Send(Application::AdTrackingEvent{context, watched ? "watch" : "deny"});
}

void PopupController::Send(const Application::Request& request) {
    // With neither a callback nor a connector, as for a controller without an owner, the request
    // is dropped silently.
    if (_services.sendRequest) {
        _services.sendRequest(request);
    } else if (_app != nullptr) {
        _app->SendEvent(request);
    }
}

std::shared_ptr<State::PopupRequest> PopupController::HeadRequest() const {
    if (_stateData->popupRequests.empty()) {
        return nullptr;
    }
    return _stateData->popupRequests.front();
}

void PopupController::FinishHeadRequest(PopupRequest::Result result) {
    std::deque<std::shared_ptr<PopupRequest>>& queue = _stateData->popupRequests;
    // An empty slot in the queue is skipped over rather than answered.
    while (!queue.empty() && queue.front() == nullptr) {
        queue.pop_front();
    }
    if (queue.empty()) {
        return;
    }
    // The local copy keeps the request alive after the pop, so the result can still be written to
    // it for whoever else holds it.
    std::shared_ptr<PopupRequest> head = queue.front();
    queue.pop_front();
    head->result = result;
}

int64_t PopupController::NowTicks() const {
    if (_services.wallClock != nullptr) {
        return _services.wallClock->NowTicks();
    }
    static const engine::SystemWallClock systemClock;
    return systemClock.NowTicks();
}

}  // namespace VorlApp
