#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Event.h"
#include "core/BigInt.h"
#include "core/Player.h"
#include "core/State.h"
#include "engine/Animator.h"
#include "engine/Color.h"
#include "mergegrid/CardHealthBar.h"
#include "mergegrid/UIMergeCardAnimation.h"

namespace engine::ui {
class Button;
class FilledImage;
class Image;
class Node;
class Text;
}  // namespace engine::ui

namespace VorlApp {

class ArtImage;
struct MergeSequencesBalancing;

// The view of one card: on a grid slot, or the card under the finger while dragging. It reads
// the runtime grid record, never changes it, and drives its animation state machine through
// named bool parameters; the animation's state gives the pose the card is drawn in.
class UIMergeCard {
public:
    using Slot = VorlApp::State::MergeGrid::Slot;
    using DragItem = VorlApp::State::MergeGrid::DragItem;
    using ContentType = Player::MergeGrid::ContentType;

    // Health shown as the base of the health bar when a card has no unit record.
    static constexpr int kDefaultBaseHealth = 1500;

    // What the card shows now. Two are equal when every field is equal.
    struct UIData {
        int level = 0;
        ContentType content = ContentType::Empty;
        int rarity = 0;
        bool isDragged = false;
        bool isHidden = false;
        bool isEmpty = false;
        bool isLocked = false;
        bool isOnGrid = false;
        bool isSelected = false;
        bool isMergeableWithAny = false;
        bool isMergeableWithDragged = false;
        bool isHoveringMergeableSlot = false;
        bool isHovered = false;
        bool wasMerged = false;
        bool isUsable = false;
        bool isInUse = false;
        bool isEmptySpawnSlot = false;
        bool playerIsDragging = false;
        bool draggedIsPotion = false;
        bool showBuyCountdown = false;
        bool showBuyButton = false;
        VorlLib::BigInt buyGoldCost;
        float buyCountdownMax = 0.0f;
        float buyCountdownElapsed = 0.0f;
        VorlLib::BigInt health;
        VorlLib::BigInt maxHealth;
        VorlLib::BigInt baseHealth;
        bool hasLostHealth = false;
        bool isDead = false;
        bool isPotion = false;

        friend bool operator==(const UIData&, const UIData&) = default;
    };

    UIMergeCard();
    ~UIMergeCard();
    UIMergeCard(const UIMergeCard&) = delete;
    UIMergeCard& operator=(const UIMergeCard&) = delete;

    // Raised by the card's buy and time reward buttons.
    Event OnCardBuy;
    Event OnTimeReward;

    engine::Color SpawnedGradientColor = engine::Color::FromHex(0x4FC3FF66);
    engine::Color PotionGradientColor = engine::Color::FromHex(0xFF6F9A55);
    engine::Color DeadGradientColor = engine::Color::FromHex(0x2A2238B0);
    // The frame's look by rarity.
    std::vector<engine::Color> RarityFrames = {engine::Color::FromHex(0xFFF6E8FF)};

    // The card's parts; BuildView makes and binds them. Any may be missing.
    engine::ui::Node* Root = nullptr;
    engine::ui::Image* Glow = nullptr;
    engine::ui::Image* FrameImage = nullptr;
    ArtImage* IconImage = nullptr;
    engine::ui::Image* GradientImage = nullptr;
    engine::ui::Text* LevelNumber = nullptr;
    engine::ui::Node* LevelBadge = nullptr;
    engine::ui::Node* HealthBar = nullptr;
    engine::ui::FilledImage* HealthBarFill = nullptr;
    engine::ui::FilledImage* BuyCountdownProgressImage = nullptr;
    engine::ui::Button* BuyButton = nullptr;
    // The whole card over a ready buy button: a tap on the gift buys like a tap on its price,
    // and the price tag shows the press.
    engine::ui::Button* BuyArea = nullptr;
    engine::ui::Text* BuyPriceText = nullptr;
    engine::ui::Button* TimeRewardButton = nullptr;
    ArtImage* LockImage = nullptr;
    // A faint outline inviting a Jelly onto a free spawn slot.
    engine::ui::Image* SpawnHint = nullptr;
    // A small star on a Jelly that has a partner to merge with somewhere on the grid.
    engine::ui::Image* MergeHint = nullptr;

    // The records the card reads: the runtime grid (for the drag state), the merge sequences
    // (icons and unit health) and the player's gold (affordable prices). Any may be none.
    void Bind(const VorlApp::State::MergeGrid* mergeGridState,
              const MergeSequencesBalancing* balancing, const VorlLib::BigInt* gold = nullptr);

    // Makes the card's nodes as the last child of `parent`, filling it, and binds them.
    engine::ui::Node* BuildView(engine::ui::Node& parent);

    // Shows a grid slot; with no slot it only applies the data it has.
    void UpdateFromSlot(const Slot* slot);
    // Shows the drag state; applied only when it differs from what is shown.
    void UpdateFromDragItem(const DragItem& dragItem);
    // Steps the card's animation by `deltaSeconds` and puts the card in its pose.
    void Animate(float deltaSeconds);
    // The bar that shows the card's health in place of its plain fill (made inside HealthBar);
    // the card owns it.
    void SetHealthBar(std::unique_ptr<CardHealthBar> bar);
    CardHealthBar* HealthBarView() const { return _healthBarView.get(); }

    void OnBuyButtonPressed() { OnCardBuy.Raise(); }
    void OnTimeRewardButtonPressed() { OnTimeReward.Raise(); }
    bool IsUnlocked() const { return !_current.isLocked; }

    const UIData& Current() const { return _current; }
    const engine::Animator& CardAnimator() const { return _animator; }
    const UIMergeCardPose& Pose() const { return _pose; }
    // The price text: "FREE" for 0 or less, else the number with its suffix.
    static std::string PriceText(const VorlLib::BigInt& price);

private:
    void ApplyData();
    void ApplyPose();
    VorlLib::BigInt BaseHealth(ContentType content, int level) const;
    std::string IconName(ContentType content, int level) const;

    const VorlApp::State::MergeGrid* _mergeGridState = nullptr;
    const Slot* _slot = nullptr;
    const MergeSequencesBalancing* _balancing = nullptr;
    const VorlLib::BigInt* _gold = nullptr;
    UIData _current;
    std::optional<int> _lastMerged;

    // What the grid card saw last, to tell a merge or a buy into this slot.
    const Slot* _seenSlot = nullptr;
    std::optional<int32_t> _seenMergedFromId;
    int32_t _seenId = 0;
    ContentType _seenContent = ContentType::Empty;
    bool _wasBought = false;

    engine::Animator _animator;
    std::vector<int> _parameterIds;
    UIMergeCardPose _pose;
    std::string _shownIcon;
    bool _healthBarShown = false;
    std::unique_ptr<CardHealthBar> _healthBarView;
    float _clock = 0.0f;
    bool _warnedNoFrames = false;
};

}  // namespace VorlApp
