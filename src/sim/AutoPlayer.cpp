/*
 * Plays the game in place of a person, one Step at a time. A step goes through the consent screen,
 * an open popup, a tutorial, a Zap, a talent and last one gesture on the merge grid; the first
 * three end the step when they hold the game. Decisions are read from the game data, and the
 * answers go out through the controllers and UI events. Timers that count down by the step's
 * seconds space the actions, two random streams vary them, and _flags reports a single step while
 * _tally adds up the run.
 */
#include "sim/AutoPlayer.h"

#include <algorithm>
#include <vector>

#include "app/Application.h"
#include "app/GameEvent.h"
#include "balancing/Balancing.h"
#include "balancing/PrestigeBalancing.h"
#include "balancing/ZapBalancing.h"
#include "battle/BattleCamera.h"
#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "core/GameData.h"
#include "game/HeadlessGame.h"
#include "mergegrid/MergeGridController.h"
#include "meta/Prestige.h"
#include "meta/TalentsController.h"
#include "platform/AdManager.h"
#include "tutorial/MergeGridTutorial.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/UpgradesTutorial.h"
#include "ui/PopupController.h"
#include "ui/UIAdvisorOverlay.h"
#include "ui/UIController.h"

namespace brume_sim {

namespace {

using VorlApp::Application;
using VorlApp::GameData;
using VorlApp::MergeGridController;
using VorlLib::BigInt;
using ContentType = VorlApp::Player::MergeGrid::ContentType;
using Slot = MergeGridController::Slot;
using SlotType = Slot::Type;
using PopupID = VorlApp::UI::PopupID;

// After a press of the prestige button that brought no popup (the battle was busy), the next
// press waits this long.
constexpr float kPrestigeButtonWaitSeconds = 30.0f;
// The popups' stream differs from the grid's for the same seed.
constexpr uint64_t kPopupStreamSalt = 0x706f707570730000ull;

// The gate for the helpers below: CountdownDone, HealthShare and Stronger read slot.saved without
// a check, so a slot has to pass here first.
bool IsOpen(const Slot& slot) {
    return slot.isUnlocked && slot.saved != nullptr;
}

bool IsJelly(const Slot& slot) {
    return IsOpen(slot) && slot.saved->content == ContentType::Jelly;
}

// A duration of 0 counts as done from the start, since a time of 0 already reaches it.
bool CountdownDone(const Slot& slot) {
    return slot.saved->countdownTime >= slot.saved->countdownDuration;
}

bool IsReadyPotion(const Slot& slot) {
    return IsOpen(slot) && slot.saved->content == ContentType::HealthPotion && CountdownDone(slot);
}

// Share of health left; a Jelly without health counts as whole.
double HealthShare(const Slot& slot) {
    const auto& saved = *slot.saved;
    if (!(saved.maxHp > BigInt::zero)) {
        return 1.0;
    }
    // Reached with a maximum above zero only, so there is no division by zero: 30 of 120 gives
    // 0.25.
    return saved.currentHp.ToDouble() / saved.maxHp.ToDouble();
}

// Compares the big integers themselves, so a single missing point still counts where the share as
// a double could round to 1.
bool IsHurt(const Slot& slot) {
    return IsJelly(slot) && slot.saved->maxHp > BigInt::zero &&
           slot.saved->currentHp < slot.saved->maxHp;
}

// Stronger: higher level, then more health.
bool Stronger(const Slot& a, const Slot& b) {
    // Two equal Jellies are not stronger than each other, so a search built on this keeps the one
    // it found first.
    if (a.saved->level != b.saved->level) {
        return a.saved->level > b.saved->level;
    }
    return a.saved->currentHp > b.saved->currentHp;
}

// The hand's movements for a drop of one card onto another, in the order the slot views send
// them: the drop on the target arrives before the end of the drag on the source.
void Drag(MergeGridController& grid, Slot& from, Slot& to) {
    grid.DragStart(&from);
    grid.HoverStart(&to);
    grid.OnDragDrop(&to);
    grid.HoverEnd(&to);
    grid.DragEnd(&from);
}

// Names no target slot: the card is dropped on the battle area as a whole, which is why it is used
// just when a fighter's place is free.
void DropOnBattleArea(MergeGridController& grid, Slot& from) {
    grid.DragStart(&from);
    grid.SpawnAreaHoverStart();
    grid.SpawnAreaItemDropped();
    grid.SpawnAreaHoverEnd();
    grid.DragEnd(&from);
}

}  // namespace

// With a stream of their own, the reading times of popups and advisor lines do not shift the draws
// that pace the grid and pick its buy buttons. The same seed gives both streams the same start
// again.
AutoPlayer::AutoPlayer(uint64_t seed) : _random(seed), _popupRandom(seed ^ kPopupStreamSalt) {}

void AutoPlayer::Step(VorlApp::HeadlessGame& game, MergeGridController* grid, float deltaSeconds) {
    // Both describe this step alone and are cleared even when it ends early; the tally is kept.
    _flags = None;
    _stepGesture = Gesture::None;
    if (TryConsent(game, deltaSeconds)) {
        return;
    }
    if (_state != State::Playing) {
        return;
    }
    // Comes before the popups so that the stalled time also grows while one is open, and so that
    // their prestige decision sees this step's numbers.
    TrackRunProgress(game.Data(), deltaSeconds);
    // A popup covers the grid: it is answered first.
    if (StepPopups(game, deltaSeconds)) {
        return;
    }
    if (FollowTutorials(game, grid, deltaSeconds)) {
        return;
    }
    _zapWait -= deltaSeconds;
    if (_zapWait <= 0.0f) {
        // The wait starts over whether or not the Zap goes out, so a refused one is tried again an
        // interval later. A long step brings one Zap, not several to catch up.
        _zapWait = kZapTapSeconds;
        if (TryZap(game)) {
            _flags |= Zapped;
            ++_tally.zaps;
        }
    }
    _talentWait -= deltaSeconds;
    if (_talentWait <= 0.0f) {
        _talentWait = kTalentLookSeconds;
        auto* talents = _talentsFound.Get(game.Runner().Scenes());
        if (talents != nullptr && TryBuyTalent(*talents, game.Data())) {
            _flags |= BoughtTalent;
            ++_tally.talents;
        }
    }
    // Zaps and talents above need no grid; without a running one the pause below also stands
    // still.
    if (grid == nullptr || !grid->IsRunning()) {
        return;
    }
    _pause -= deltaSeconds;
    if (_pause > 0.0f) {
        return;
    }
    // One gesture at most per look. The next look follows after a pause drawn from one range when
    // something was done and from another when there was nothing to do.
    _stepGesture = PlayGrid(*grid, game.Data());
    if (_stepGesture != Gesture::None) {
        _flags |= Gestured;
        _pause = _random.Range(kMinPauseSeconds, kMaxPauseSeconds);
    } else {
        _pause = _random.Range(kMinIdleLookSeconds, kMaxIdleLookSeconds);
    }
}

// The consent screen's part: read the screen a moment, accept, save and start the battle,
// through the application's requests. A player who accepted in an earlier run never sees it.
bool AutoPlayer::TryConsent(VorlApp::HeadlessGame& game, float deltaSeconds) {
    const VorlApp::Player& player = game.Data().player;
    Application& app = game.App();
    // The acceptance is already in the save, so play begins in this very step.
    if (_state == State::WaitingForConsentScreen && player.hasAcceptedPrivacyPolicy) {
        _state = State::Playing;
    }
    // The timer counts unbroken reading only: as soon as one of these conditions fails, such as
    // the loading screen covering the view, it goes back to zero.
    const bool consentShown = !player.hasAcceptedPrivacyPolicy &&
                              app.GetState() == Application::State::Idle &&
                              app.IsSceneLoaded(Application::s_gdprSceneName) &&
                              !game.Data().ui.loadingScreen->screenIsCovered;
    if (!consentShown) {
        _consentTimer = 0.0f;
        return false;
    }
    _consentTimer += deltaSeconds;
    if (_consentTimer < kConsentReadingSeconds) {
        // True keeps the rest of Step from running while the screen is being read.
        return true;
    }
    game.AcceptPrivacyPolicy();
    _consentTimer = 0.0f;
    _state = State::Playing;
    _flags |= GaveConsent;
    ++_tally.consents;
    return true;
}

// Tries its moves in a fixed order and returns after the first that applies: heal, merge, fill a
// free fighter's place, swap a stronger reserve in, buy. Each look starts again from the top, so a
// purchase waits until nothing better is left to do. Locked slots and slots without saved state
// are filtered out first, which lets the rest read slot->saved freely.
AutoPlayer::Gesture AutoPlayer::PlayGrid(MergeGridController& grid, const GameData& data) {
    std::vector<Slot*> slots;
    slots.reserve(grid.Links().size());
    for (const MergeGridController::SlotLink& link : grid.Links()) {
        if (link.stateSlot != nullptr && IsOpen(*link.stateSlot)) {
            slots.push_back(link.stateSlot);
        }
    }

    // A potion heals only while some fighter still stands; heal the most hurt Jelly, fighters
    // first.
    if (!data.player.mergeGrid.IsDefeated()) {
        Slot* potion = nullptr;
        Slot* patient = nullptr;
        for (Slot* slot : slots) {
            if (potion == nullptr && IsReadyPotion(*slot)) {
                potion = slot;
            }
            if (!IsHurt(*slot)) {
                continue;
            }
            const bool fighter = slot->type == SlotType::Spawn;
            if (patient == nullptr) {
                patient = slot;
                continue;
            }
            const bool patientFighter = patient->type == SlotType::Spawn;
            // Being a fighter outweighs the wound: a fighter at 0.9 goes before a reserve at 0.2.
            // Between two of the same kind the smaller share wins, so 0.5 goes before 0.8.
            if (fighter != patientFighter ? fighter : HealthShare(*slot) < HealthShare(*patient)) {
                patient = slot;
            }
        }
        if (potion != nullptr && patient != nullptr) {
            Drag(grid, *potion, *patient);
            ++_tally.heals;
            return Gesture::Heal;
        }
    }

    // Merge the best pair: into a fighter when one of the two fights, then the highest level.
    Slot* mergeFrom = nullptr;
    Slot* mergeTo = nullptr;
    for (size_t i = 0; i < slots.size(); ++i) {
        // Starting after i visits each pair once and never pairs a slot with itself.
        for (size_t j = i + 1; j < slots.size(); ++j) {
            Slot* a = slots[i];
            Slot* b = slots[j];
            if (!MergeGridController::CanMerge(*a, *b)) {
                continue;
            }
            // Slots come spawn first, in slot order: `a` is the fighter when either is.
            Slot* to = a;
            Slot* from = b;
            if (mergeTo == nullptr) {
                mergeFrom = from;
                mergeTo = to;
                continue;
            }
            const bool intoFighter = to->type == SlotType::Spawn;
            const bool bestIntoFighter = mergeTo->type == SlotType::Spawn;
            // A level 2 merge into a fighter beats a level 5 merge in the reserve; when both or
            // neither reach a fighter, the higher level wins. On a tie the pair found first stays.
            if (intoFighter != bestIntoFighter ? intoFighter
                                               : to->saved->level > mergeTo->saved->level) {
                mergeFrom = from;
                mergeTo = to;
            }
        }
    }
    if (mergeTo != nullptr) {
        Drag(grid, *mergeFrom, *mergeTo);
        ++_tally.merges;
        return Gesture::Merge;
    }

    // Keep the fighters' places filled with the strongest Jellies.
    Slot* strongestReserve = nullptr;
    Slot* weakestFighter = nullptr;
    bool freeFighterPlace = false;
    for (Slot* slot : slots) {
        if (slot->type == SlotType::Spawn) {
            if (slot->IsEmpty()) {
                freeFighterPlace = true;
            } else if (IsJelly(*slot) &&
                       (weakestFighter == nullptr || Stronger(*weakestFighter, *slot))) {
                // Replaced when the weakest so far is stronger than this one, which leaves the
                // lowest level and, among equals, the least health.
                weakestFighter = slot;
            }
        } else if (IsJelly(*slot) &&
                   (strongestReserve == nullptr || Stronger(*slot, *strongestReserve))) {
            strongestReserve = slot;
        }
    }
    // Filling comes before swapping: a free place takes the best reserve even if that one is
    // weaker than all the fighters.
    if (strongestReserve != nullptr && freeFighterPlace) {
        DropOnBattleArea(grid, *strongestReserve);
        ++_tally.fills;
        return Gesture::FillSpawnSlot;
    }
    // The level alone decides, and it must be strictly higher. A reserve of the same level with
    // more health stays where it is, so equal cards are not traded back and forth.
    if (strongestReserve != nullptr && weakestFighter != nullptr &&
        strongestReserve->saved->level > weakestFighter->saved->level) {
        Drag(grid, *strongestReserve, *weakestFighter);
        ++_tally.swaps;
        return Gesture::SwapIntoBattle;
    }

    // Buy what the purse allows; among several buttons any will do.
    std::vector<Slot*> affordable;
    for (Slot* slot : slots) {
        // The countdown has to be over as well as the gold at hand; a card that costs 0 passes
        // with an empty purse.
        if (slot->saved->content == ContentType::BuyButton && CountdownDone(*slot) &&
            data.player.currencies.gold >= slot->saved->goldCost) {
            affordable.push_back(slot);
        }
    }
    if (!affordable.empty()) {
        // The upper bound of Range is left out, so three buttons give an index from 0 to 2. The
        // empty list was ruled out above.
        Slot* button =
            affordable[static_cast<size_t>(_random.Range(0, static_cast<int>(affordable.size())))];
        grid.OnBuyButtonPressed(button);
        // The grid counts only the cards that cost gold as bought.
        if (button->saved->goldCost > VorlLib::BigInt(0)) {
            ++_tally.buys;
        } else {
            ++_tally.freeCards;
        }
        return Gesture::Buy;
    }
    return Gesture::None;
}

// --- Tutorials ----------------------------------------------------------------------------------

namespace {

bool IsRegular(const Slot& slot) {
    return slot.type == SlotType::Regular;
}

// What the grid tutorial's pointer shows: the buy button to press, or the drag of the reserve
// Jelly onto the front row (onto the fighter of its level, which merges them, or onto the
// first free place).
bool PressWhereTheGridTutorialPoints(MergeGridController& grid, const GameData& data,
                                     VorlApp::MergeGridTutorial::TutorialState state) {
    using TutorialState = VorlApp::MergeGridTutorial::TutorialState;
    // Holds open slots only, so the searches below can read slot->saved without a check.
    std::vector<Slot*> slots;
    for (const MergeGridController::SlotLink& link : grid.Links()) {
        if (link.stateSlot != nullptr && IsOpen(*link.stateSlot)) {
            slots.push_back(link.stateSlot);
        }
    }
    if (state == TutorialState::BuyCard) {
        for (Slot* slot : slots) {
            if (IsRegular(*slot) && slot->saved->content == ContentType::BuyButton &&
                CountdownDone(*slot) && data.player.currencies.gold >= slot->saved->goldCost) {
                grid.OnBuyButtonPressed(slot);
                return true;
            }
        }
        // Nothing affordable yet: false tells the caller that no press took place, and it tries
        // again after its wait.
        return false;
    }
    if (state != TutorialState::WaitForDrag && state != TutorialState::WaitForDrop) {
        return false;
    }
    Slot* from = nullptr;
    for (Slot* slot : slots) {
        // The first reserve Jelly in slot order is the one to drag; later ones do not replace it.
        if (from == nullptr && IsRegular(*slot) && IsJelly(*slot)) {
            from = slot;
        }
    }
    if (from == nullptr) {
        return false;
    }
    Slot* to = nullptr;
    for (Slot* slot : slots) {
        if (to == nullptr && slot->type == SlotType::Spawn && IsJelly(*slot) &&
            MergeGridController::CanMerge(*from, *slot)) {
            to = slot;
        }
    }
    // A second pass of its own: in one shared loop an empty place ahead of the matching fighter
    // would win, and the merge would not happen.
    for (Slot* slot : slots) {
        if (to == nullptr && slot->type == SlotType::Spawn && slot->IsEmpty()) {
            to = slot;
        }
    }
    if (to == nullptr) {
        return false;
    }
    Drag(grid, *from, *to);
    return true;
}

}  // namespace

// Returns true when a tutorial or the advisor holds the game, which ends the step, and false when
// normal play may go on. The checks run in order: advisor, lit page, Zap overlay, pointer, then a
// tutorial that holds without pointing.
bool AutoPlayer::FollowTutorials(VorlApp::HeadlessGame& game, MergeGridController* grid,
                                 float deltaSeconds) {
    GameData& data = game.Data();
    const VorlApp::State::TutorialData& wishes = data.state.tutorialData;
    engine::SceneManager& scenes = game.Runner().Scenes();
    // One wait shared by page changes and pointer presses, so the two kinds do not follow each
    // other faster than a single one would. It stops at zero.
    _tutorialPressWait = std::max(0.0f, _tutorialPressWait - deltaSeconds);

    // The advisor speaks: read its line, then tap the screen.
    auto* advisor = _advisorFound.Get(scenes, true);
    if (advisor != nullptr && advisor->Owner() != nullptr &&
        advisor->Owner()->ActiveInHierarchy() &&
        advisor->GetPhase() != VorlApp::UIAdvisorOverlay::Phase::Hidden) {
        // The line cannot be tapped away yet, so the reading time has not started; the game is
        // held meanwhile.
        if (!advisor->TakesTap()) {
            return true;
        }
        // Negative means no time drawn for this line yet. The countdown cannot leave such a value
        // behind by accident, because at zero or below the tap follows in the same step and sets
        // the mark again on purpose.
        if (_advisorReading < 0.0f) {
            _advisorReading =
                _popupRandom.Range(kMinAdvisorReadingSeconds, kMaxAdvisorReadingSeconds);
        }
        _advisorReading -= deltaSeconds;
        if (_advisorReading > 0.0f) {
            return true;
        }
        _advisorReading = -1.0f;
        advisor->OnScreenTapped();
        ++_tally.advisorTaps;
        _flags |= FollowedTutorial;
        return true;
    }
    if (wishes.tutorialSentence != nullptr) {
        // The advisor is on its way in.
        return true;
    }

    const auto* manager = _tutorialsFound.Get(scenes);
    // Null both when no tutorial blocks and when there is no manager; the two are treated alike.
    const VorlApp::Tutorial* holding = manager != nullptr ? manager->BlockingTutorial() : nullptr;
    VorlApp::UI& ui = data.ui;

    // A lit page button: open that page.
    if (wishes.highlightedPage.has_value() && ui.buttonBar.currentPage != *wishes.highlightedPage) {
        if (_tutorialPressWait <= 0.0f && ui.OnPageChanged != nullptr) {
            _tutorialPressWait = kTutorialPressSeconds;
            ui.OnPageChanged->Raise(*wishes.highlightedPage);
            ++_tally.tutorialPresses;
            _flags |= FollowedTutorial;
        }
        // True during the wait too: nothing else is done until the wished page is open.
        return true;
    }
    // The Zap overlay asks for Zaps on the Bots.
    if (wishes.zapOverlayActive) {
        // Shares _zapWait with Step. The return below keeps Step from reaching its own countdown,
        // so the time is not taken off twice.
        _zapWait -= deltaSeconds;
        if (_zapWait <= 0.0f) {
            _zapWait = kZapTapSeconds;
            if (TryZap(game)) {
                _flags |= Zapped;
                ++_tally.zaps;
            }
        }
        return true;
    }
    if (wishes.pointerData.isVisible) {
        if (_tutorialPressWait <= 0.0f) {
            // Set before the attempt, so a press that fails also waits its turn instead of being
            // tried every step.
            _tutorialPressWait = kTutorialPressSeconds;
            bool pressed = false;
            // A dynamic_cast of a null pointer gives null, so without a blocking tutorial both
            // casts fail and the last branch is reached.
            if (const auto* gridTutorial =
                    dynamic_cast<const VorlApp::MergeGridTutorial*>(holding)) {
                pressed =
                    grid != nullptr && grid->IsRunning() &&
                    PressWhereTheGridTutorialPoints(*grid, data, gridTutorial->GetTutorialState());
            } else if (dynamic_cast<const VorlApp::UpgradesTutorial*>(holding) != nullptr) {
                auto* talents = _talentsFound.Get(scenes);
                pressed = talents != nullptr && TryBuyTalent(*talents, data);
            } else if (holding == nullptr) {
                // A tutorial that points without holding the game: the boost button on the
                // boosts page, the prestige button on the prestige page.
                if (ui.buttonBar.currentPage == VorlApp::ButtonBarPage::Boosts &&
                    ui.adBoostsUIData.canPressBoostButton) {
                    auto* root = _uiFound.Get(scenes);
                    if (root != nullptr && root->AdBoost != nullptr) {
                        root->AdBoost->Raise();
                        pressed = true;
                    }
                } else if (ui.buttonBar.currentPage == VorlApp::ButtonBarPage::Prestige &&
                           ui.StartPrestige != nullptr) {
                    ui.StartPrestige->Raise();
                    pressed = true;
                }
            }
            // Only a press that went out is counted; a blocking tutorial of another kind leaves
            // this false.
            if (pressed) {
                ++_tally.tutorialPresses;
                _flags |= FollowedTutorial;
            }
        }
        // A pointer without a blocking tutorial is a hint: the rest of the step goes on beside it.
        return holding != nullptr;
    }
    if (holding != nullptr) {
        // Held without a pointer: the player watches (the fight up to the merge wave, the
        // quest widget's highlight).
        return true;
    }
    // Nothing asks for another page any more: back to the battle.
    if (ui.buttonBar.currentPage != VorlApp::ButtonBarPage::Battle && ui.OnPageChanged != nullptr &&
        _tutorialPressWait <= 0.0f) {
        _tutorialPressWait = kTutorialPressSeconds;
        // Unlike the lit page above, this does not end the step; Zaps, talents and the grid still
        // get their turn.
        ui.OnPageChanged->Raise(VorlApp::ButtonBarPage::Battle);
    }
    return false;
}

// --- Zap ----------------------------------------------------------------------------------------

bool AutoPlayer::TryZap(VorlApp::HeadlessGame& game) {
    GameData& data = game.Data();
    const VorlApp::UI::ZapData& zap = data.ui.zapData;
    const VorlApp::Balancing* balancing = data.Balancing;
    // The order matters: the cost at the end reads balancing->Zap, so the null checks have to come
    // before it. Energy equal to the cost is enough.
    if (!data.player.HasFeature(VorlApp::Player::UnlockedFeatures::Zap) || !zap.canBeUsed ||
        zap.ExecuteZap == nullptr || balancing == nullptr || balancing->Zap == nullptr ||
        zap.currentZapEnergy < VorlApp::ZapBalancing::CalculateZapEnergyCost(*balancing->Zap)) {
        return false;
    }
    engine::SceneManager& scenes = game.Runner().Scenes();
    const auto* camera = _cameraFound.Get(scenes);
    const auto* manager = _battleFound.Get(scenes);
    if (camera == nullptr || manager == nullptr) {
        return false;
    }
    // The front Bot: the one a player sees first and the Jellies fight.
    const VorlApp::Unit* target = nullptr;
    // The front is the smallest x: with living Bots at 3 and 7, the one at 3 is hit. At equal x
    // the first in the list stays.
    for (const VorlApp::Unit* unit : manager->Units()) {
        if (unit->InitialFaction() == VorlApp::UnitFaction::Enemy && unit->IsAlive() &&
            (target == nullptr || unit->Position().x < target->Position().x)) {
            target = unit;
        }
    }
    if (target == nullptr) {
        return false;
    }
    // The event takes a point of the viewport, so the Bot's place on the battlefield goes through
    // the camera first.
    zap.ExecuteZap->Raise(camera->BattlefieldToViewport(target->Position()));
    return true;
}

// --- Talents ---------------------------------------------------------------------------------

bool AutoPlayer::TryBuyTalent(VorlApp::TalentsController& talents, const GameData& data) {
    using Talent = VorlApp::TalentsController::Talent;
    const Talent* cheapest = nullptr;
    for (const Talent& talent : talents.Talents()) {
        const auto* saved = talent.stateData.saved;
        const int maxLevel = talent.Attributes->MaxLevel;
        // Talents at level 0 are passed over, as are those at their cap: 3 of 3 is skipped, while
        // a maximum of 0 or less means no cap. Bolts equal to the cost are enough.
        if (talent.status != Talent::Status::Unlocked || saved == nullptr || saved->level <= 0 ||
            (maxLevel > 0 && saved->level >= maxLevel) ||
            data.player.currencies.bolts < talent.stateData.cost) {
            continue;
        }
        // Strictly cheaper, so among equal prices the first in the list is bought.
        if (cheapest == nullptr || talent.stateData.cost < cheapest->stateData.cost) {
            cheapest = &talent;
        }
    }
    if (cheapest == nullptr) {
        return false;
    }
    talents.RequestUpgrade(cheapest->Attributes);
    return true;
}

// --- Popups ------------------------------------------------------------------------------------

void AutoPlayer::TrackRunProgress(const GameData& data, float deltaSeconds) {
    const VorlApp::Player::Battle& battle = data.player.battle;
    // The index counts from 0 and the stage from 1, so index 4 is stage 5.
    const int stage = battle.stage.stageIndex + 1;
    // Prestiges are counted where the game records them: an answer to the prestige popup is
    // only a request, which the popups may turn into a confirmation first.
    if (_prestigesSeen && battle.numPrestigeConverts > _runPrestiges) {
        // Adds the difference, so a count going from 2 to 4 between steps gives two.
        // _prestigesSeen keeps out the first call, where the prestiges of an earlier run are
        // already in the save.
        _tally.prestiges += battle.numPrestigeConverts - _runPrestiges;
    }
    _prestigesSeen = true;
    // A prestige may throw the stage back, say from 12 to 1, so a changed count replaces the best
    // stage even by a lower one. Within a run only a new best resets the stalled time; replaying a
    // known stage does not.
    if (battle.numPrestigeConverts != _runPrestiges || stage > _runBestStage) {
        _runPrestiges = battle.numPrestigeConverts;
        _runBestStage = stage;
        _stalledSeconds = 0.0;
        return;
    }
    _stalledSeconds += deltaSeconds;
}

// Returns true while a popup keeps the player from the grid. It is read for a random time,
// answered once, and then left alone until the current popup changes.
bool AutoPlayer::StepPopups(VorlApp::HeadlessGame& game, float deltaSeconds) {
    GameData& data = game.Data();
    const PopupID current = data.ui.currentPopUp;
    _prestigeButtonWait = std::max(0.0f, _prestigeButtonWait - deltaSeconds);
    // The first start popup is not answered here, since TryConsent deals with the consent. It
    // counts as no popup, except that the prestige button is not pressed under it.
    if (current == PopupID::None || current == PopupID::FirstStart) {
        // Forgets the last answer, so the same kind of popup is answered anew when it next comes
        // up.
        _answeredPopup = 0;
        _popupReading = -1.0f;
        if (current == PopupID::None && _prestigeButtonWait <= 0.0f && TryPrestigeButton(data)) {
            _prestigeButtonWait = kPrestigeButtonWaitSeconds;
            _flags |= PressedPrestige;
            ++_tally.prestigeButton;
        }
        return false;
    }
    // Answered already: its video may still play.
    if (_answeredPopup == static_cast<int32_t>(current)) {
        return true;
    }
    engine::SceneManager& scenes = game.Runner().Scenes();
    VorlApp::PopupController* popups = _popupsFound.Get(scenes);
    if (popups == nullptr) {
        return false;
    }
    // Negative means a popup not yet being read; the time is drawn once and then counted down over
    // the steps.
    if (_popupReading < 0.0f) {
        _popupReading = _popupRandom.Range(kMinPopupReadingSeconds, kMaxPopupReadingSeconds);
    }
    _popupReading -= deltaSeconds;
    if (_popupReading > 0.0f) {
        return true;
    }
    _popupReading = -1.0f;
    const VorlApp::AdManager* ads = _adsFound.Get(scenes);
    // Without an answer the popup stays unanswered in the books, and the next step starts reading
    // it again with a newly drawn time.
    if (AnswerPopup(*popups, data, ads) != PopupAnswer::None) {
        _answeredPopup = static_cast<int32_t>(current);
        _flags |= AnsweredPopup;
    }
    return true;
}

// Decides from its arguments alone and raises nothing, so the choice is kept apart from
// AnswerPopup, which carries it out and counts it.
AutoPlayer::PopupAnswer AutoPlayer::ChooseAnswer(const GameData& data, bool prestigeVideoReady,
                                                 double stalledSeconds) {
    const VorlApp::UI& ui = data.ui;
    switch (ui.currentPopUp) {
        case PopupID::PlayerLvl:
        case PopupID::StageCompleted:
        case PopupID::GameOver:
            return PopupAnswer::Confirm;
        case PopupID::JellyLvl:
        case PopupID::TimeReward:
            // Three times the reward for a video when one is ready, else the plain "Get".
            return ui.isAdVideoAvailable ? PopupAnswer::Confirm : PopupAnswer::Cancel;
        case PopupID::UpgradeCard:
            // Only offered while its video is ready: a free level.
            return PopupAnswer::Confirm;
        case PopupID::InstantTimeReward:
            return ui.timeRewardInstantPopupUIData.adIsAvailable ? PopupAnswer::Confirm
                                                                 : PopupAnswer::Cancel;
        case PopupID::Prestige: {
            const VorlApp::Balancing* balancing = data.Balancing;
            using Passed = VorlApp::Player::PassedTutorials;
            // The prestige tutorial has shown the button: a new player takes its first prestige.
            const bool tutorialAsks = data.player.HasPassed(Passed::PrestigeUnlocked) &&
                                      !data.player.HasPassed(Passed::Prestige) &&
                                      !(ui.prestigeUIData.bolts < BigInt::one);
            // The defeats, the stalled time and the share of the purse are not asked here; a
            // reward of at least one bolt is enough for this first prestige.
            if (tutorialAsks) {
                return prestigeVideoReady ? PopupAnswer::PrestigeWithHeadStart
                                          : PopupAnswer::Prestige;
            }
            if (balancing == nullptr || balancing->Prestige == nullptr ||
                !PrestigePaysWell(ui.prestigeUIData.bolts, data.player.currencies.bolts,
                                  data.player.battle.timesDefeatedInRun, *balancing->Prestige,
                                  stalledSeconds)) {
                // Without balancing data the gain cannot be judged, so the popup is declined, just
                // as for a poor reward.
                return PopupAnswer::Cancel;
            }
            return prestigeVideoReady ? PopupAnswer::PrestigeWithHeadStart : PopupAnswer::Prestige;
        }
        case PopupID::None:
        case PopupID::FirstStart:
            break;
    }
    return PopupAnswer::None;
}

// Two questions in one: is the run stuck, and is the reward worth it. TryPrestigeButton and
// ChooseAnswer both ask here, so the button is not pressed for a popup that the same numbers would
// then decline.
bool AutoPlayer::PrestigePaysWell(const BigInt& reward, const BigInt& boltsHeld,
                                  int timesDefeatedInRun,
                                  const VorlApp::PrestigeBalancing& balancing,
                                  double stalledSeconds) {
    // Enough defeats or a long enough stall will do. With a hint of 3, two defeats are refused
    // unless the stall has lasted; a hint of 0 is raised to 1, so a run without defeats does not
    // pass on that count.
    if (timesDefeatedInRun < std::max(1, balancing.TimesDefeatedHint) &&
        !(stalledSeconds >= kStalledRunSeconds)) {
        return false;
    }
    // Needed for an empty purse: there the share below is 0, and a reward of 0 would pass.
    if (reward < BigInt::one) {
        return false;
    }
    return reward >= boltsHeld * kPrestigeShareOfPurse;
}

AutoPlayer::PopupAnswer AutoPlayer::AnswerPopup(VorlApp::PopupController& popups, GameData& data,
                                                const VorlApp::AdManager* ads) {
    // A head start whose video went unwatched leaves the run as it was (the game declines it).
    // Having passed on the video once, the player takes the plain prestige when the popup comes
    // up again in the same run, instead of asking for the video again and again.
    const int prestiges = data.player.battle.numPrestigeConverts;
    // _headStartAskedAt holds the number of prestiges at the time of asking. Asked at 4, the video
    // is passed over while the count stays 4 and may be chosen again at 5.
    const bool prestigeVideoReady = ads != nullptr &&
                                    ads->AdIsReady(VorlApp::AdManager::AdID::Prestige) &&
                                    _headStartAskedAt != prestiges;
    // Read before anything is raised, because a handler may change the popup and the count of
    // videos below needs the one that was answered.
    const PopupID current = data.ui.currentPopUp;
    const PopupAnswer answer = ChooseAnswer(data, prestigeVideoReady, _stalledSeconds);
    switch (answer) {
        case PopupAnswer::None:
            return answer;
        case PopupAnswer::Confirm:
            // With no event to raise, None is returned, so nothing is tallied and StepPopups tries
            // again later.
            if (popups.PopupConfirm == nullptr) {
                return PopupAnswer::None;
            }
            popups.PopupConfirm->Raise();
            // The three popups named here are merely acknowledged; confirming one of the others
            // asks for its video.
            if (current != PopupID::PlayerLvl && current != PopupID::StageCompleted &&
                current != PopupID::GameOver) {
                ++_tally.videos;
            }
            break;
        case PopupAnswer::Cancel:
            if (popups.PopupCancel == nullptr) {
                return PopupAnswer::None;
            }
            popups.PopupCancel->Raise();
            break;
        case PopupAnswer::Prestige:
        case PopupAnswer::PrestigeWithHeadStart: {
            // The prestige popup's own buttons; the popup switcher turns the raise into a
            // confirm.
            const bool headStart = answer == PopupAnswer::PrestigeWithHeadStart;
            data.ui.prestigePopupUIData.ExecutePrestige->Raise(headStart);
            if (headStart) {
                ++_tally.videos;
                // Remembered when the video is asked for, not when it is watched, so a declined
                // head start is not asked for twice in a run.
                _headStartAskedAt = prestiges;
            }
            break;
        }
    }
    // Reached after a raised event only; the ways out with None return before it.
    ++_tally.popups;
    return answer;
}

// Raises the request and no more: the popup it may bring is read and answered by StepPopups, and
// the prestige is tallied when the game's own count rises.
bool AutoPlayer::TryPrestigeButton(GameData& data) {
    const VorlApp::Balancing* balancing = data.Balancing;
    if (balancing == nullptr || balancing->Prestige == nullptr) {
        return false;
    }
    const VorlApp::Player::Battle& battle = data.player.battle;
    // Takes the stage counted from 1, hence the 1 added to the index.
    if (!VorlApp::Prestige::IsAvailable(*balancing->Prestige, battle.stage.stageIndex + 1,
                                        battle.numCompletedStagesInRun)) {
        return false;
    }
    if (!PrestigePaysWell(data.ui.prestigeUIData.bolts, data.player.currencies.bolts,
                          battle.timesDefeatedInRun, *balancing->Prestige, _stalledSeconds)) {
        return false;
    }
    data.ui.StartPrestige->Raise();
    return true;
}

}  // namespace brume_sim
