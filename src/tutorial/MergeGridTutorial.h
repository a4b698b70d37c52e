#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/Vector.h"
#include "tutorial/Tutorial.h"

namespace VorlApp {

// The first steps on the grid: the player is shown the buy button, buys a card, drags the
// Jelly onto a spawn slot, watches the fight until the merge encounter, then buys more and
// merges two Jellies on a spawn slot. Done once a spawn slot holds a level-2 Jelly.
class MergeGridTutorial : public Tutorial {
public:
    enum class TutorialState : int32_t {
        CheckFollowState = 0,
        Advisor = 1,
        DelayAdvisor = 2,
        BuyCard = 3,
        WaitForDrag = 4,
        WaitForDrop = 5,
        WaitForEncounter = 6,
        FinishTutorial = 7,
    };
    enum class ProgressionState : int32_t {
        Start = 0,
        BuyingCards = 1,
        SpawningJellies = 2,
        MergingJellies = 3,
    };

    MergeGridTutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing);

    void Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                float unscaledDeltaTime) override;

    TutorialState GetTutorialState() const { return _tutorialState; }
    ProgressionState GetProgressionState() const { return _progressionState; }

private:
    using Slot = State::MergeGrid::Slot;
    using SlotTest = std::function<bool(const Slot&)>;

    void CheckFollowState(State::TutorialData& data, bool allowed);
    void Advisor(State::TutorialData& data, int32_t stateFlag);
    void LockAll(State::TutorialData& data);
    int AdvisorIndex() const;

    // The first laid-out regular slot that passes `test`: a slot whose place differs from that
    // of the regular slot before it (for the first one, from that of the first regular slot
    // that fails `test`), so the pointer never points at a slot the grid has not placed yet.
    const Slot* FirstLaidOutRegular(const SlotTest& test) const;
    const Slot* FirstSlot(Slot::Type type, const SlotTest& test) const;
    bool AnySlot(Slot::Type type, const SlotTest& test) const;
    const Slot* TutorialSlot() const;
    // The Jelly the player was led to drop has landed on the tutorial's slot (level 1 when
    // spawning, level 2 when merging).
    bool DropLanded() const;

    TutorialState _tutorialState = TutorialState::CheckFollowState;
    ProgressionState _progressionState = ProgressionState::Start;
    const TutorialMonologue* _monologue = nullptr;
    int _sequenceIndex = 0;
    // Index into the grid's slots of the spawn slot the player is led to.
    std::optional<size_t> _tutorialSlot;
    engine::Vector3 _pointerStartPosition;
    engine::Vector3 _pointerEndPosition;
    float _lerpFraction = -1.0f;
    float _advisorDelayTimer = 1.0f;
};

}  // namespace VorlApp
