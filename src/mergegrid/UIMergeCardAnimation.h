#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/AnimatorController.h"
#include "engine/AnimatorStateBehaviour.h"

namespace VorlApp {

// How a card looks in one frame, read off its animation: what the card view draws.
struct UIMergeCardPose {
    float scale = 1.0f;
    float alpha = 1.0f;
    // Halo behind the card: a merge target pulses, a fresh merge flashes.
    float glow = 0.0f;
    // Sideways nudge (canvas units): the time reward card wiggles for attention.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // The Jelly's squash (see JellyPose).
    float squash = 0.0f;
    // Ring of sparks spreading out after a merge or a buy: 0 = none, up to 1 = gone.
    float burst = 0.0f;
    // The card's content is drawn (an empty or locked slot shows only the slot).
    bool showContent = true;

    friend bool operator==(const UIMergeCardPose&, const UIMergeCardPose&) = default;
};

// The card's animation state machine. The bool parameters mirror the card's data; the states
// are what the player sees:
//   "Hidden"       the drag view while nothing is dragged
//   "Locked"       a slot not yet opened
//   "Dragged"      the drag view under the finger
//   "Selected"     the slot a card is being dragged from (a faded ghost stays)
//   "Idle"         a card at rest, breathing
//   "Empty"        a free slot
//   "BuyCountdown" a buy button or potion still counting down
//   "BuyReady"     a buy button that can be bought, pulsing
//   "TimeReward"   the instant time reward card, wiggling now and then
//   "MergeTarget"  a card the dragged one can merge with (or a potion can heal), glowing
//   "Merged"       a short pop when a merge lands in the slot
//   "Bought"       a short pop when a bought card appears
class UIMergeCardAnimation {
public:
    // Parameter names; each takes the card data's field of the same name, plus
    // "showTimeRewardButton", "isUnit", "isPotion" and "wasBought".
    static constexpr std::array<std::string_view, 21> kParameters = {
        "isHidden",
        "isEmpty",
        "isLocked",
        "isOnGrid",
        "isSelected",
        "isDragged",
        "isMergeableWithAny",
        "isMergeableWithDragged",
        "isHoveringMergeableSlot",
        "isHovered",
        "wasMerged",
        "isUsable",
        "isInUse",
        "isEmptySpawnSlot",
        "playerIsDragging",
        "showBuyCountdown",
        "showBuyButton",
        "showTimeRewardButton",
        "isUnit",
        "isPotion",
        "wasBought",
    };

    static constexpr float kPopSeconds = 0.35f;

    // Built once and shared by every card.
    static std::shared_ptr<const engine::AnimatorController> Controller();

    // The look of a card whose animation is in `state`. `hovered` and `hoveringMergeable`
    // make a hovered merge target and a dragged card over one a little bigger.
    static UIMergeCardPose PoseFor(const engine::AnimatorStateInfo& state, bool hovered,
                                   bool hoveringMergeable);
};

}  // namespace VorlApp
