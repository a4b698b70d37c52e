/*
 * Teaches the merge grid: buy a card, drag its Jelly from a Regular slot onto a Spawn slot, wait
 * for a set encounter, buy again and merge to level 2. _tutorialState is the step that Update runs
 * and _progressionState the lesson it serves, so the advisor, buying and drag steps are shared
 * between lessons. CheckFollowState picks the entry point from the cards bought and the grid's
 * contents, which also lets a tutorial begun earlier be taken up midway. The steps that hold the
 * stage write their locks into data again at each Update.
 */
#include "tutorial/MergeGridTutorial.h"

#include "balancing/TutorialBalancing.h"
#include "core/GameData.h"

namespace VorlApp {

namespace {

using Content = Player::MergeGrid::ContentType;
using Motion = State::TutorialData::PointerData::Motion;
using SlotType = State::MergeGrid::Slot::Type;

// The null test comes first, so the two helpers below may read saved->level once this has returned
// true.
bool Holds(const State::MergeGrid::Slot& slot, Content content) {
    return slot.saved != nullptr && slot.saved->content == content;
}

bool HoldsJellyAbove(const State::MergeGrid::Slot& slot, int level) {
    return Holds(slot, Content::Jelly) && slot.saved->level > level;
}

bool HoldsJellyOf(const State::MergeGrid::Slot& slot, int level) {
    return Holds(slot, Content::Jelly) && slot.saved->level == level;
}

}  // namespace

MergeGridTutorial::MergeGridTutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing)
    : Tutorial(gameData, tutorialBalancing),
      _monologue(tutorialBalancing != nullptr ? tutorialBalancing->MergeGridTutorialMonologue
                                              : nullptr) {}

// Finds a matching Regular slot whose position can be used for the pointer. A slot counts as laid
// out when its position differs from that of the Regular slot before it; the first one, having
// none before it, is compared with the first slot that fails the test. If three slots share one
// position and just the third matches, it equals the second and the result is null. Callers then
// keep their old pointer position.
const MergeGridTutorial::Slot* MergeGridTutorial::FirstLaidOutRegular(const SlotTest& test) const {
    const auto& slots = _gameData.state.mergeGrid.slots;
    const Slot* reference = nullptr;
    for (const Slot& slot : slots) {
        if (slot.type == SlotType::Regular && !test(slot)) {
            reference = &slot;
            break;
        }
    }
    const Slot* previous = nullptr;
    for (const Slot& slot : slots) {
        if (slot.type != SlotType::Regular) {
            continue;
        }
        const Slot* before = previous != nullptr ? previous : reference;
        const bool laidOut = before == nullptr || !(before->position == slot.position);
        if (laidOut && test(slot)) {
            return &slot;
        }
        previous = &slot;
    }
    return nullptr;
}

const MergeGridTutorial::Slot* MergeGridTutorial::FirstSlot(SlotType type,
                                                            const SlotTest& test) const {
    for (const Slot& slot : _gameData.state.mergeGrid.slots) {
        if (slot.type == type && test(slot)) {
            return &slot;
        }
    }
    return nullptr;
}

bool MergeGridTutorial::AnySlot(SlotType type, const SlotTest& test) const {
    return FirstSlot(type, test) != nullptr;
}

// The level expected depends on the lesson: 1 when the first Jelly is placed, 2 when a second one
// has been merged into it. Without a chosen slot nothing counts as landed.
bool MergeGridTutorial::DropLanded() const {
    const Slot* target = TutorialSlot();
    if (target == nullptr) {
        return false;
    }
    return (_progressionState == ProgressionState::MergingJellies && HoldsJellyOf(*target, 2)) ||
           (_progressionState == ProgressionState::SpawningJellies && HoldsJellyOf(*target, 1));
}

// The slot is remembered by index, not by pointer, and the index is checked against the current
// size at each use, so a grid that has shrunk gives null.
const MergeGridTutorial::Slot* MergeGridTutorial::TutorialSlot() const {
    const auto& slots = _gameData.state.mergeGrid.slots;
    if (!_tutorialSlot.has_value() || *_tutorialSlot >= slots.size()) {
        return nullptr;
    }
    return &slots[*_tutorialSlot];
}

// The full hold on the stage. DelayAdvisor calls it and then lets the battle run again, so the
// pause has to be lifted after this call, not before.
void MergeGridTutorial::LockAll(State::TutorialData& data) {
    IsBlocking = true;
    data.pauseBattle = true;
    data.canSpawnNewCards = false;
    data.canShowAds = false;
    LockAllPages(data);
}

// Chooses the monologue part from the lesson and from what the Spawn slots hold now. In the
// merging lesson a level 1 Jelly gives 3, the request to merge, and a level 2 Jelly gives 4, the
// closing words. Advisor uses the same index to choose the next step.
int MergeGridTutorial::AdvisorIndex() const {
    switch (_progressionState) {
        case ProgressionState::Start:
        case ProgressionState::BuyingCards:
            return 0;
        case ProgressionState::SpawningJellies:
            return AnySlot(SlotType::Spawn, [](const Slot& s) { return HoldsJellyAbove(s, 0); })
                       ? 2
                       : 1;
        case ProgressionState::MergingJellies:
            return AnySlot(SlotType::Spawn, [](const Slot& s) { return HoldsJellyAbove(s, 1); })
                       ? 4
                       : 3;
    }
    return 0;
}

void MergeGridTutorial::Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                               float unscaledDeltaTime) {
    if (HasPassed(Player::PassedTutorials::MergeGrid)) {
        return;
    }
    switch (_tutorialState) {
        case TutorialState::CheckFollowState:
            CheckFollowState(data, allowedToBlock);
            break;
        case TutorialState::Advisor:
            Advisor(data, stateFlag);
            break;
        case TutorialState::DelayAdvisor:
            LockAll(data);
            // An open popup stops the countdown and leaves the battle paused, so the delay is
            // spent with the grid in view.
            if (!PopupOpen()) {
                data.pauseBattle = false;
                _advisorDelayTimer -= unscaledDeltaTime;
            }
            if (_advisorDelayTimer <= 0.0f) {
                // Set back for the next use: the delay runs after the first purchase and again
                // after the merge.
                _advisorDelayTimer = 1.0f;
                _tutorialState = TutorialState::Advisor;
            }
            break;
        case TutorialState::BuyCard: {
            LockAll(data);
            const Slot* button = FirstSlot(
                SlotType::Regular, [](const Slot& s) { return Holds(s, Content::BuyButton); });
            // The tap is shown once the button's countdown has run its full duration, not while it
            // is still filling.
            if (button != nullptr &&
                button->saved->countdownTime >= button->saved->countdownDuration) {
                data.pointerData.SetPointerData(_pointerStartPosition, Motion::Tap);
            }
            const int c = _gameData.player.mergeGrid.numCardsBought;
            const ProgressionState p = _progressionState;
            // One card bought ends the buying lesson but not the merging one, which needs a second
            // Jelly and so stays here while the count is 1. With two or more, either lesson moves
            // on to merging.
            if ((c == 0 && p == ProgressionState::MergingJellies) ||
                (c >= 1 && (p == ProgressionState::BuyingCards ||
                            (c != 1 && p == ProgressionState::MergingJellies)))) {
                if (c == 1) {
                    _progressionState = ProgressionState::SpawningJellies;
                    _tutorialState = TutorialState::DelayAdvisor;
                } else {
                    _progressionState = ProgressionState::MergingJellies;
                    _tutorialState = TutorialState::Advisor;
                }
            }
            break;
        }
        case TutorialState::WaitForDrag:
            LockAll(data);
            // The fraction runs from -1 to 2 in unscaled seconds: one second at the start, one
            // moving, one at the end, then over again. At 0.25 the pointer is a quarter of the way
            // along.
            if (_lerpFraction <= 0.0f) {
                data.pointerData.SetPointerData(_pointerStartPosition, Motion::Drag_PickUp);
            } else if (_lerpFraction <= 1.0f) {
                data.pointerData.SetPointerData(
                    _pointerStartPosition +
                        (_pointerEndPosition - _pointerStartPosition) * _lerpFraction,
                    Motion::Drag_PickUp);
            } else if (_lerpFraction <= 2.0f) {
                data.pointerData.SetPointerData(_pointerEndPosition, Motion::Drag_Drop);
            } else {
                _lerpFraction = -1.0f;
            }
            _lerpFraction += unscaledDeltaTime;
            // A drag quicker than a frame lands without ever being seen under way: the landed
            // Jelly counts as well, or the tutorial would wait for a drag that has already
            // happened (and, with the reserve emptied, never comes again).
            if (_gameData.state.mergeGrid.dragItem.draggedSlot != nullptr || DropLanded()) {
                _tutorialState = TutorialState::WaitForDrop;
            }
            break;
        case TutorialState::WaitForDrop: {
            LockAll(data);
            if (DropLanded()) {
                // A merge is followed by the short delay before the closing words; the first
                // placement goes straight to the advisor.
                _tutorialState = _progressionState == ProgressionState::MergingJellies
                                     ? TutorialState::DelayAdvisor
                                     : TutorialState::Advisor;
            } else if (_gameData.state.mergeGrid.dragItem.draggedSlot == nullptr) {
                // Reached when nothing is being dragged, either after a drop that missed or right
                // after the advisor. The pointer starts from where a reserve Jelly is now; if
                // there is none, the old start is kept.
                const Slot* jelly = FirstSlot(
                    SlotType::Regular, [](const Slot& s) { return Holds(s, Content::Jelly); });
                if (jelly != nullptr) {
                    _pointerStartPosition = jelly->position;
                }
                _lerpFraction = -1.0f;
                _tutorialState = TutorialState::WaitForDrag;
            }
            break;
        }
        // LockAll is not used here, because it would pause the battle while this step waits for
        // the encounter number to rise. Without balancing the limit is 0.
        case TutorialState::WaitForEncounter:
            data.canSpawnNewCards = false;
            IsBlocking = true;
            LockAllPages(data);
            if (_gameData.state.battle.stage.currentEncounterNumber >=
                (_tutorialBalancing != nullptr
                     ? _tutorialBalancing->EncounterNumberUntilMergeTutorial
                     : 0)) {
                data.pauseBattle = true;
                // Leaving Start behind keeps CheckFollowState from sending the tutorial back into
                // this wait.
                _progressionState = ProgressionState::MergingJellies;
                _tutorialState = TutorialState::CheckFollowState;
            }
            break;
        case TutorialState::FinishTutorial:
            SetPassed(Player::PassedTutorials::MergeGrid);
            break;
    }
}

void MergeGridTutorial::CheckFollowState(State::TutorialData& data, bool allowed) {
    const int bought = _gameData.player.mergeGrid.numCardsBought;
    const int mergeEncounter =
        _tutorialBalancing != nullptr ? _tutorialBalancing->EncounterNumberUntilMergeTutorial : 0;
    const auto isJelly = [](const Slot& s) { return Holds(s, Content::Jelly); };
    const auto isButton = [](const Slot& s) { return Holds(s, Content::BuyButton); };
    // The order of these tests matters. A Jelly already placed before the merge encounter means
    // the first lesson is done, so the wait resumes ahead of the checks for buying and dragging.
    if (_progressionState == ProgressionState::Start && AnySlot(SlotType::Spawn, isJelly) &&
        _gameData.state.battle.stage.currentEncounterNumber < mergeEncounter && allowed) {
        data.canSpawnNewCards = false;
        IsBlocking = true;
        LockAllPages(data);
        _tutorialState = TutorialState::WaitForEncounter;
        return;
    }
    if (allowed && bought == 0 && _progressionState == ProgressionState::Start) {
        LockAll(data);
        _progressionState = ProgressionState::BuyingCards;
        _tutorialState = TutorialState::Advisor;
        return;
    }
    if (AnySlot(SlotType::Regular, isButton) || AnySlot(SlotType::Spawn, isButton)) {
        // New cards are held back even when the tutorial may not take the stage yet.
        data.canSpawnNewCards = false;
        // Only a tutorial allowed to take the stage moves on to hold it.
        if (allowed) {
            data.pauseBattle = true;
            LockAllPages(data);
            IsBlocking = true;
            if (const Slot* button = FirstLaidOutRegular(isButton)) {
                _pointerStartPosition = button->position;
            }
            // With one card bought this is already the merging lesson, and BuyCard then waits for
            // the second purchase.
            _progressionState =
                bought > 0 ? ProgressionState::MergingJellies : ProgressionState::BuyingCards;
            _tutorialState = TutorialState::BuyCard;
        }
        return;
    }
    if (AnySlot(SlotType::Regular, isJelly) && allowed) {
        LockAll(data);
        if (const Slot* jelly = FirstLaidOutRegular(isJelly)) {
            _pointerStartPosition = jelly->position;
        }
        // A Jelly in the reserve after one purchase still has to be placed; after more, it is
        // there to be merged.
        _progressionState =
            bought == 1 ? ProgressionState::SpawningJellies : ProgressionState::MergingJellies;
        _tutorialState = TutorialState::Advisor;
        return;
    }
    // A level 2 Jelly on a Spawn slot shows that the merge has been done, so the tutorial ends
    // without another talk.
    if (AnySlot(SlotType::Spawn, [](const Slot& s) { return HoldsJellyOf(s, 2); }) && allowed) {
        _tutorialState = TutorialState::FinishTutorial;
    }
}

void MergeGridTutorial::Advisor(State::TutorialData& data, int32_t stateFlag) {
    LockAll(data);
    const int index = AdvisorIndex();
    if (!AdvisorStep(data, stateFlag, _monologue, index)) {
        return;
    }
    _sequenceIndex = index;
    const auto& slots = _gameData.state.mergeGrid.slots;
    // Takes the first unlocked Spawn slot that passes the test as the drop target and the
    // pointer's end. The old choice is cleared first, so a failed search leaves no target.
    const auto pick = [&](const SlotTest& test) {
        _tutorialSlot.reset();
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].type == SlotType::Spawn && slots[i].isUnlocked && test(slots[i])) {
                _tutorialSlot = i;
                _pointerEndPosition = slots[i].position;
                return;
            }
        }
    };
    switch (_progressionState) {
        case ProgressionState::Start:
        case ProgressionState::BuyingCards:
            _tutorialState = TutorialState::CheckFollowState;
            break;
        case ProgressionState::SpawningJellies:
            pick([](const Slot&) { return true; });
            // After part 1 the drag is still to come. WaitForDrop is entered first even so, since
            // it finds no drag and sets the pointer's start before handing over to WaitForDrag.
            _tutorialState =
                index == 1 ? TutorialState::WaitForDrop : TutorialState::WaitForEncounter;
            break;
        case ProgressionState::MergingJellies:
            pick([](const Slot& s) { return Holds(s, Content::Jelly); });
            if (!_tutorialSlot.has_value()) {
                // No fighter yet (a restart found the first Jelly still in the reserve): the
                // merge is led onto the first front-row place, which the player fills first;
                // without a slot the drag step would wait for a drop it can never see.
                pick([](const Slot&) { return true; });
            }
            // Part 3 asks for the merge and leads to the drag; part 4 follows a merge already
            // made, so it ends the tutorial.
            _tutorialState =
                index == 3 ? TutorialState::WaitForDrop : TutorialState::FinishTutorial;
            break;
    }
}

}  // namespace VorlApp
