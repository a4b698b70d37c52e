/*
 * Turns the state of a grid slot, or of the item being dragged, into what a merge card shows.
 * BuildView creates the nodes; UpdateFromSlot or UpdateFromDragItem then gathers the state into
 * one data record, and ApplyData writes that record to the nodes and to the animator's parameters.
 * Animate afterwards steps the animator and lays the resulting pose over the nodes, which may hide
 * what ApplyData switched on. So a frame has to update the data first and animate second. Merges
 * and purchases are not reported as events here but found by comparing with what was last seen.
 */
#include "mergegrid/UIMergeCard.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "art/ArtImage.h"
#include "art/LevelPalette.h"
#include "art/OutlinedText.h"
#include "balancing/MergeSequencesBalancing.h"
#include "balancing/UnitBalancing.h"
#include "core/GameData.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "mergegrid/MergeGridVFXAnimationBehavior.h"

namespace VorlApp {

namespace {

using engine::Color;
using engine::ui::Vec2;
using VorlLib::BigInt;

constexpr const char* kNoFramesWarning =
    "UIMergeCard::ApplyData > RarityFrames is empty, frame image skipped.";

// The cast goes by number, so both enums have to give the same content the same value. A new
// content type must be added to both at the same position.
MergeSequencesBalancing::ContentType SequenceContent(Player::MergeGrid::ContentType content) {
    return static_cast<MergeSequencesBalancing::ContentType>(static_cast<int>(content));
}

// An empty or negative whole gives 0 and avoids a division by zero. The result is not capped: 30
// of 40 gives 0.75 and 50 of 40 gives 1.25, so callers that need a fraction clamp it themselves.
float Ratio(const BigInt& part, const BigInt& whole) {
    if (!(whole > BigInt(0))) {
        return 0.0f;
    }
    return static_cast<float>(BigInt::Divide(part, whole));
}

template <typename T, typename... Args>
T* Child(engine::ui::Node& parent, const char* name, Args&&... args) {
    return parent.CreateChild<T>(name, std::forward<Args>(args)...);
}

}  // namespace

UIMergeCard::UIMergeCard() : _animator(UIMergeCardAnimation::Controller()) {
    // In manual mode the animator is stepped by Animate, so it sees the parameters only after
    // ApplyData has set them all.
    _animator.SetUpdateMode(engine::Animator::UpdateMode::Manual);
    // The ids are stored in the order of kParameters, and ApplyData pairs them by index with its
    // own list of values.
    for (std::string_view name : UIMergeCardAnimation::kParameters) {
        _parameterIds.push_back(_animator.ParameterId(name));
    }
}

UIMergeCard::~UIMergeCard() {
    // The table is keyed by the animator's address. A leftover entry could be found by a new
    // animator that happens to get the same address. For a card whose view was never built this
    // erases nothing.
    MergeGridVFXAnimationBehavior::Detach(_animator);
}

void UIMergeCard::Bind(const VorlApp::State::MergeGrid* mergeGridState,
                       const MergeSequencesBalancing* balancing, const BigInt* gold) {
    // All three are borrowed and may be null. Without the grid state no drag is seen, without the
    // balancing the default health applies and no icon name is found, and without the gold every
    // price counts as affordable.
    _mergeGridState = mergeGridState;
    _balancing = balancing;
    _gold = gold;
}

std::string UIMergeCard::PriceText(const BigInt& price) {
    // A negative price also reads as free.
    if (!(price > BigInt(0))) {
        return "FREE";
    }
    return price.ToString(VorlApp::GameData::Instance().player.numberNotation);
}

engine::ui::Node* UIMergeCard::BuildView(engine::ui::Node& parent) {
    using engine::ui::Button;
    using engine::ui::FilledImage;
    using engine::ui::Image;
    using engine::ui::ImageShape;
    using engine::ui::Node;

    Root = Child<Node>(parent, "Card");
    Root->SetStretch(3, 3, 3, 3);

    Glow = Child<Image>(*Root, "Glow");
    // Negative insets make the glow larger than the card: it reaches 7 units past the root on each
    // side, and as the root is inset by 3, it ends 4 units outside the slot while the card is at
    // rest.
    Glow->SetStretch(-7, -7, -7, -7);
    Glow->color = Color::FromHex(0xFFE46BFF);
    Glow->cornerRadius = 20;
    // Purely decorative nodes do not take part in pointer hits, so they cannot catch a press or a
    // drag meant for what they cover.
    Glow->raycastTarget = false;
    Glow->active = false;

    FrameImage = Child<Image>(*Root, "FrameImage");
    FrameImage->SetStretch();
    FrameImage->cornerRadius = 14;
    FrameImage->outlineThickness = 3;
    FrameImage->outlineColor = Color::FromHex(0x3B2A5AFF);

    // ApplyData finds this node again by its name and casts it to Image without a check, so the
    // name and the type have to stay as they are.
    auto* face = Child<Image>(*FrameImage, "Face");
    face->SetStretch(4, 4, 4, 4);
    face->cornerRadius = 10;
    face->raycastTarget = false;

    GradientImage = Child<Image>(*FrameImage, "GradientImage");
    GradientImage->SetStretch(4, 4, 4, 4);
    GradientImage->cornerRadius = 10;
    GradientImage->raycastTarget = false;
    GradientImage->active = false;

    IconImage = Child<ArtImage>(*Root, "IconImage");
    IconImage->SetStretch(6, 10, 6, 6);

    // No member keeps this disc. ApplyData and ApplyPose reach it as the parent of the progress
    // image, so that image has to remain its direct child.
    auto* countdownBack = Child<Image>(*Root, "BuyCountdown");
    countdownBack->SetFixed({0.5f, 0.42f}, {0, 0}, {40, 40});
    countdownBack->shape = ImageShape::Ellipse;
    countdownBack->color = Color::FromHex(0x2A1A40B0);
    countdownBack->raycastTarget = false;
    countdownBack->active = false;
    BuyCountdownProgressImage = Child<FilledImage>(*countdownBack, "BuyCountdownProgressImage");
    BuyCountdownProgressImage->SetStretch(4, 4, 4, 4);
    BuyCountdownProgressImage->shape = ImageShape::Ellipse;
    BuyCountdownProgressImage->method = FilledImage::Method::Radial;
    BuyCountdownProgressImage->color = Color::FromHex(0xFFFFFFD0);
    BuyCountdownProgressImage->raycastTarget = false;
    BuyCountdownProgressImage->fillAmount = 0.0f;

    LevelBadge = Child<Image>(*Root, "LevelBadge");
    LevelBadge->SetFixed({0.0f, 0.0f}, {-4, -4}, {30, 30});
    LevelBadge->pivot = {0.0f, 0.0f};
    auto* badge = static_cast<Image*>(LevelBadge);
    badge->shape = ImageShape::Ellipse;
    badge->color = Color::FromHex(0x3B2A5AFF);
    badge->outlineThickness = 2;
    badge->outlineColor = Color::White();
    badge->raycastTarget = false;
    auto* number = Child<OutlinedText>(*LevelBadge, "LevelNumber");
    number->SetStretch();
    number->style.fontSize = 17;
    number->outlineWidth = 1.0f;
    number->shadowOffset = 0.5f;
    LevelNumber = number;

    HealthBar = Child<Image>(*Root, "HealthBar");
    HealthBar->anchorMin = {0.0f, 1.0f};
    HealthBar->anchorMax = {1.0f, 1.0f};
    HealthBar->pivot = {0.5f, 1.0f};
    HealthBar->sizeDelta = {-22, 9};
    HealthBar->anchoredPosition = {0, -6};
    auto* barBack = static_cast<Image*>(HealthBar);
    barBack->color = Color::FromHex(0x2A1A40E0);
    barBack->cornerRadius = 4;
    barBack->raycastTarget = false;
    barBack->active = false;
    // This plain fill serves only while no separate bar has been given through SetHealthBar.
    HealthBarFill = Child<FilledImage>(*HealthBar, "HealthBarFill");
    HealthBarFill->SetStretch(1.5f, 1.5f, 1.5f, 1.5f);
    HealthBarFill->cornerRadius = 3;
    HealthBarFill->color = Color::FromHex(0x6BE36BFF);
    HealthBarFill->raycastTarget = false;

    BuyButton = Child<Button>(*Root, "BuyButton", Color::FromHex(0x4CC95FFF));
    BuyButton->anchorMin = {0.0f, 1.0f};
    BuyButton->anchorMax = {1.0f, 1.0f};
    BuyButton->pivot = {0.5f, 1.0f};
    BuyButton->sizeDelta = {-8, 30};
    BuyButton->anchoredPosition = {0, -4};
    BuyButton->cornerRadius = 12;
    BuyButton->outlineThickness = 2;
    BuyButton->outlineColor = Color::FromHex(0x1F6B2CFF);
    // The handler captures the card, so these nodes must be gone, or cleared of handlers, before
    // the card is destroyed.
    BuyButton->onClick = [this] { OnBuyButtonPressed(); };
    BuyButton->active = false;
    auto* coin = Child<ArtImage>(*BuyButton, "Coin");
    coin->kind = ArtImage::Kind::Coin;
    coin->SetFixed({0.0f, 0.5f}, {14, 0}, {20, 20});
    auto* price = Child<OutlinedText>(*BuyButton, "Price");
    // The wide left inset keeps the text clear of the coin.
    price->SetStretch(24, 0, 3, 0);
    price->style.autoSize = true;
    price->style.minSize = 11;
    price->style.maxSize = 18;
    price->outlineWidth = 1.5f;
    BuyPriceText = price;

    // The invisible button spans the whole card, so a press anywhere on it buys. It runs the same
    // handler as the visible button, and ApplyData switches both on and off together.
    BuyArea = Child<Button>(*Root, "BuyArea", Color::Transparent());
    BuyArea->SetStretch();
    BuyArea->SetTarget(BuyButton);
    BuyArea->onClick = [this] { OnBuyButtonPressed(); };
    BuyArea->active = false;

    TimeRewardButton = Child<Button>(*Root, "TimeRewardButton", Color::Transparent());
    TimeRewardButton->SetStretch();
    TimeRewardButton->onClick = [this] { OnTimeRewardButtonPressed(); };
    TimeRewardButton->active = false;

    SpawnHint = Child<Image>(*Root, "SpawnHint", Color::FromHex(0xFFFFFF30));
    SpawnHint->anchorMin = {0.2f, 0.3f};
    SpawnHint->anchorMax = {0.8f, 0.8f};
    SpawnHint->sizeDelta = {0, 0};
    SpawnHint->shape = ImageShape::Ellipse;
    SpawnHint->outlineThickness = 3;
    SpawnHint->outlineColor = Color::FromHex(0xFFFFFF60);
    SpawnHint->raycastTarget = false;
    SpawnHint->active = false;

    MergeHint = Child<Image>(*Root, "MergeHint", Color::FromHex(0xFFD447FF));
    MergeHint->SetFixed({1.0f, 0.0f}, {-6, 6}, {18, 18});
    MergeHint->shape = ImageShape::Ellipse;
    MergeHint->outlineThickness = 2;
    MergeHint->outlineColor = Color::White();
    MergeHint->raycastTarget = false;
    MergeHint->active = false;

    LockImage = Child<ArtImage>(*Root, "LockImage");
    LockImage->kind = ArtImage::Kind::Lock;
    LockImage->SetStretch(14, 14, 14, 14);
    LockImage->active = false;
    // The animation's effects go under the card's own nodes.
    MergeGridVFXAnimationBehavior::Attach(_animator, Root);
    return Root;
}

BigInt UIMergeCard::BaseHealth(ContentType content, int level) const {
    if (_balancing != nullptr) {
        // The health hangs at the end of a chain of optional links: sequence entry, battle prefab,
        // custom balancing. A gap at any of them leads to the default below.
        const auto* entry = MergeSequencesBalancing::GetMergeSequenceEntry(
            *_balancing, SequenceContent(content), level);
        if (entry != nullptr && entry->BattlePrefab != nullptr &&
            entry->BattlePrefab->CustomBalancing != nullptr) {
            return entry->BattlePrefab->CustomBalancing->health;
        }
    }
    return BigInt(kDefaultBaseHealth);
}

std::string UIMergeCard::IconName(ContentType content, int level) const {
    if (_balancing == nullptr) {
        return {};
    }
    const auto* entry = MergeSequencesBalancing::GetMergeSequenceEntry(
        *_balancing, SequenceContent(content), level);
    // An empty name means that no icon is known for this content and level.
    if (entry == nullptr || entry->GridDefinition == nullptr) {
        return {};
    }
    return entry->GridDefinition->Icon;
}

void UIMergeCard::UpdateFromSlot(const Slot* slot) {
    if (slot == nullptr || slot->saved == nullptr) {
        // Without a slot the card is not cleared: the data from the last update is applied once
        // more.
        ApplyData();
        return;
    }
    _slot = slot;
    const Player::MergeGrid::SlotSaveData& s = *slot->saved;
    const bool inUse = slot->type == Slot::Type::Spawn && s.content == ContentType::Jelly;
    // With 3 of 10 seconds passed this is true, at 10 of 10 it is false. A slot without a
    // countdown, 0 of 0, therefore counts as finished.
    const bool countingDown = s.countdownTime < s.countdownDuration;
    // The record is changed in place, so a field that is not assigned below, such as the rarity,
    // keeps its earlier value.
    UIData& d = _current;
    d.level = s.level;
    d.content = s.content;
    d.isSelected = slot->isDragged;
    // A potion whose countdown still runs is shown as empty and turns into a card only when the
    // time is up. A buy button counts as empty whether or not it is counting down.
    d.isEmpty = s.content == ContentType::Empty || s.content == ContentType::BuyButton ||
                s.content == ContentType::InstantTimeReward ||
                (s.content == ContentType::HealthPotion && countingDown);
    d.isOnGrid = true;
    d.isInUse = inUse;
    d.isLocked = !slot->isUnlocked;
    d.isEmptySpawnSlot =
        s.content == ContentType::Empty && slot->type == Slot::Type::Spawn && slot->isUnlocked;
    // The grid-wide hover flag marks every card that is not already fighting, not just the one
    // being dragged.
    d.isUsable =
        !inUse && _mergeGridState != nullptr && _mergeGridState->dragItem.isHoveringSpawnSlot;
    d.isMergeableWithAny = slot->isMergeableWithAny;
    d.isMergeableWithDragged = slot->isMergeableWithDragged;
    d.isHovered = slot->isHovered;
    const Slot* dragged =
        _mergeGridState != nullptr ? _mergeGridState->dragItem.draggedSlot : nullptr;
    d.playerIsDragging = dragged != nullptr;
    d.showBuyButton = s.content == ContentType::BuyButton && !countingDown;
    d.showBuyCountdown =
        (s.content == ContentType::BuyButton || s.content == ContentType::HealthPotion) &&
        countingDown;
    d.buyCountdownElapsed = s.countdownTime;
    d.buyCountdownMax = s.countdownDuration;
    d.buyGoldCost = s.goldCost;
    d.isPotion = s.content == ContentType::HealthPotion;
    // After a drag ends the last value stays, so playerIsDragging has to be read along with it.
    if (dragged != nullptr && dragged->saved != nullptr) {
        d.draggedIsPotion = dragged->saved->content == ContentType::HealthPotion;
    }
    d.health = s.currentHp;
    d.maxHealth = s.maxHp;
    d.baseHealth = BaseHealth(s.content, s.level);
    float r = Ratio(d.health, d.maxHealth);
    // Losses of about one percent or less do not count: 995 of 1000 shows no damage, 980 of 1000
    // does. Zero is left out because it is covered by isDead.
    d.hasLostHealth = r > 0.0f && r < 0.99f;
    // A maximum of 0 also gives a ratio of 0, so slots without any health count as dead here.
    // ApplyData checks isEmpty as well before it tints them.
    d.isDead = r == 0.0f && !d.isPotion;

    // A merge into this slot shows as a new merge id; a buy as a buy button turning into a
    // card in place. A slot seen for the first time has neither.
    const bool sameSlot = _seenSlot == slot;
    // If the merge id last seen was 7 and is now 9, this holds for one update; the next one
    // compares 9 with 9 and it falls back to false.
    d.wasMerged =
        sameSlot && slot->mergedFromId.has_value() && slot->mergedFromId != _seenMergedFromId;
    // The id must be unchanged, which separates a purchase in place from another item having been
    // put into the slot.
    _wasBought = sameSlot && _seenContent == ContentType::BuyButton && _seenId == s.id &&
                 (s.content == ContentType::Jelly || s.content == ContentType::HealthPotion);
    // These are stored only after both comparisons. Stored earlier, the slot would be compared
    // with itself and no merge or purchase would ever show.
    _seenSlot = slot;
    _seenMergedFromId = slot->mergedFromId;
    _seenId = s.id;
    _seenContent = s.content;

    ApplyData();
}

void UIMergeCard::UpdateFromDragItem(const DragItem& dragItem) {
    // Unlike the slot path, this starts from a fresh record, so nothing remains from the item
    // dragged before.
    UIData next;
    const Slot* dragged = dragItem.draggedSlot;
    if (dragged != nullptr && dragged->saved != nullptr) {
        next.isDragged = true;
        next.level = dragged->saved->level;
        next.content = dragged->saved->content;
        next.isHoveringMergeableSlot = dragItem.isHoveringMergeableSlot;
        // A Jelly already standing on a spawn slot gains nothing from being carried to one, so it
        // is not marked as usable there.
        const bool jellyOnSpawn =
            dragged->type == Slot::Type::Spawn && dragged->saved->content == ContentType::Jelly;
        next.isUsable = dragItem.isHoveringSpawnSlot && !jellyOnSpawn;
        next.isPotion = dragged->saved->content == ContentType::HealthPotion;
        next.draggedIsPotion = next.isPotion;
        next.health = dragged->saved->currentHp;
        next.maxHealth = dragged->saved->maxHp;
    } else {
        next.isHidden = true;
    }
    // This stands outside the branch above, so a merge is still noticed when the dragged slot has
    // already been cleared. Remembering the id makes it count once.
    if (dragItem.mergedWithId.has_value() && dragItem.mergedWithId != _lastMerged) {
        next.wasMerged = true;
        _lastMerged = dragItem.mergedWithId;
    }
    _wasBought = false;
    // An unchanged record skips the rewrite of all nodes. After a merge the next record lacks
    // wasMerged and so differs, which brings ApplyData back to reset the animator's parameter.
    if (next == _current) {
        return;
    }
    _current = next;
    ApplyData();
}

// Each node is checked for null, so this also works before BuildView, when just the animator's
// parameters are set. It must run before ApplyPose, which has the last word on what is visible.
void UIMergeCard::ApplyData() {
    const UIData& d = _current;
    const bool isJelly = d.content == ContentType::Jelly;

    // 1. Level and frame.
    if (d.isOnGrid && LevelNumber != nullptr) {
        LevelNumber->text = std::to_string(d.level);
    }
    if (FrameImage != nullptr) {
        if (RarityFrames.empty()) {
            // The flag limits the warning to one per card, since this code runs on every slot
            // update.
            if (!_warnedNoFrames) {
                engine::LogWarning(kNoFramesWarning);
                _warnedNoFrames = true;
            }
        } else {
            // The subtraction is valid only because the list is not empty here. With four frames a
            // rarity of 6 picks index 3, and -1 picks index 0.
            size_t last = RarityFrames.size() - 1;
            size_t index = std::min(last, static_cast<size_t>(std::max(d.rarity, 0)));
            FrameImage->color = RarityFrames[index];
        }
        if (auto* face = static_cast<engine::ui::Image*>(FrameImage->Find("Face"))) {
            Color tint = isJelly ? LevelPalette::JellyColorsForLevel(d.level).highlight
                                 : Color::FromHex(0xF1E9FFFF);
            face->gradient = engine::ColorGradient::Vertical(Color::White(), tint);
        }
    }

    // 2. Countdown or price.
    if (BuyCountdownProgressImage != nullptr) {
        if (engine::ui::Node* back = BuyCountdownProgressImage->Parent()) {
            back->active = d.showBuyCountdown;
        }
        // With 3 of 12 seconds passed the ring is filled to 0.25. The check on the maximum keeps a
        // zero duration from being divided by.
        if (d.showBuyCountdown) {
            BuyCountdownProgressImage->fillAmount =
                d.buyCountdownMax > 0.0f ? d.buyCountdownElapsed / d.buyCountdownMax : 1.0f;
        }
    }
    if (BuyButton != nullptr) {
        // A running countdown takes precedence over the button.
        BuyButton->active = !d.showBuyCountdown && d.showBuyButton;
        if (BuyArea != nullptr) {
            BuyArea->active = BuyButton->active;
        }
        if (BuyButton->active && BuyPriceText != nullptr) {
            BuyPriceText->text = PriceText(d.buyGoldCost);
            // Having exactly the price is enough: a cost of 100 with 100 gold is affordable. The
            // button keeps working when it is not; only its colours change here.
            const bool affordable = _gold == nullptr || !(d.buyGoldCost > *_gold);
            BuyPriceText->style.color = affordable ? Color::White() : Color::FromHex(0xFFB3B3FF);
            BuyButton->color = affordable ? Color::FromHex(0x4CC95FFF) : Color::FromHex(0x9C8FB0FF);
            BuyButton->outlineColor =
                affordable ? Color::FromHex(0x1F6B2CFF) : Color::FromHex(0x4E4466FF);
        }
    }

    // 3. The level only on the grid, only for a Jelly.
    if (LevelBadge != nullptr) {
        LevelBadge->active = d.isOnGrid && isJelly;
    }

    // 4. Gradient: dead, then fighting, then potion.
    if (GradientImage != nullptr) {
        std::optional<Color> tint;
        // A card that shows as empty (a buy button, the time reward card) has no health to
        // lose, so it never takes the dead tint.
        if (d.isDead && !d.isEmpty) {
            tint = DeadGradientColor;
        } else if (d.isInUse) {
            // This comes after the dead check, so a Jelly in a spawn slot with no health left
            // takes the dead tint instead of the fighting one.
            tint = SpawnedGradientColor;
        } else if (d.isPotion) {
            tint = PotionGradientColor;
        }
        GradientImage->active = tint.has_value();
        if (tint) {
            GradientImage->gradient = engine::ColorGradient::Vertical(tint->Faded(0.15f), *tint);
        }
    }

    // 5. Health bar, snapped to its value when it comes up.
    const bool showBar = d.isOnGrid && !d.isEmpty && (d.isInUse || d.hasLostHealth || d.isDead);
    // A bar given through SetHealthBar replaces the plain fill. It gets the raw health values,
    // while the plain fill is computed right here.
    if (_healthBarView != nullptr) {
        if (HealthBar != nullptr) {
            HealthBar->active = showBar;
        }
        if (showBar) {
            // Snapped while it was hidden, animated while it shows.
            _healthBarView->SetCardHealth(d.health, d.maxHealth, d.baseHealth, !_healthBarShown);
        } else {
            _healthBarView->HideCardHealth();
        }
    } else if (HealthBar != nullptr) {
        HealthBar->active = showBar;
        if (showBar && HealthBarFill != nullptr) {
            // Health above the maximum still fills the bar just once. The same ratio mixes the
            // colour, so at 0.5 it lies halfway between red and green.
            float r = std::clamp(Ratio(d.health, d.maxHealth), 0.0f, 1.0f);
            HealthBarFill->fillAmount = r;
            HealthBarFill->color =
                engine::Lerp(Color::FromHex(0xFF5A5AFF), Color::FromHex(0x6BE36BFF), r);
        }
    }
    // Stored only after the bar has been updated, because the call above uses the previous value
    // to tell a bar that just appeared from one that was already showing.
    _healthBarShown = showBar;

    // 6. The animation's parameters.
    const bool values[] = {
        d.isHidden,
        d.isEmpty,
        d.isLocked,
        d.isOnGrid,
        d.isSelected,
        d.isDragged,
        d.isMergeableWithAny,
        d.isMergeableWithDragged,
        d.isHoveringMergeableSlot,
        d.isHovered,
        d.wasMerged,
        d.isUsable,
        d.isInUse,
        d.isEmptySpawnSlot,
        d.playerIsDragging,
        d.showBuyCountdown,
        d.showBuyButton,
        d.content == ContentType::InstantTimeReward,
        !d.draggedIsPotion,
        d.draggedIsPotion,
        _wasBought,
    };
    // This catches a missing or extra value but not a wrong order. If two entries changed places
    // here and not in kParameters, each would silently drive the other's parameter.
    static_assert(std::size(values) == UIMergeCardAnimation::kParameters.size());
    for (size_t i = 0; i < _parameterIds.size(); ++i) {
        _animator.SetBool(_parameterIds[i], values[i]);
    }

    // 7. Icon.
    if (IconImage != nullptr) {
        std::string icon = IconName(d.content, d.level);
        if (!icon.empty() && icon != _shownIcon) {
            _shownIcon = icon;
        }
        switch (d.content) {
            case ContentType::Jelly:
                IconImage->kind = ArtImage::Kind::Jelly;
                // On the grid the lower inset is doubled from 4 to 8; a dragged Jelly gets the
                // smaller one.
                IconImage->SetStretch(4, 8, 4, d.isOnGrid ? 8 : 4);
                IconImage->jellyPose.size = 1.3f;
                break;
            case ContentType::HealthPotion:
                IconImage->kind = ArtImage::Kind::Potion;
                IconImage->SetStretch(12, 10, 12, 12);
                break;
            case ContentType::InstantTimeReward:
                IconImage->kind = ArtImage::Kind::TimeReward;
                IconImage->SetStretch(8, 8, 8, 8);
                break;
            case ContentType::BuyButton:
                IconImage->kind = ArtImage::Kind::Gift;
                // The lower inset of 34 ends just above the buy button, which is 30 high and sits
                // 4 from the edge.
                IconImage->SetStretch(14, 6, 14, 34);
                break;
            case ContentType::Empty:
            default:
                IconImage->kind = ArtImage::Kind::None;
                break;
        }
        // Slots without a level still hand the picture a level of at least 1.
        IconImage->level = std::max(d.level, 1);
        IconImage->jellyPose.dead = d.isDead;
    }
    if (TimeRewardButton != nullptr) {
        TimeRewardButton->active = d.isOnGrid && d.content == ContentType::InstantTimeReward;
    }
    if (LockImage != nullptr) {
        LockImage->active = d.isLocked;
    }
    if (MergeHint != nullptr) {
        // The hint is for the resting grid. During a drag the animator's isMergeableWithDragged
        // parameter takes over the marking.
        MergeHint->active = d.isOnGrid && isJelly && d.isMergeableWithAny && !d.playerIsDragging;
    }
    if (SpawnHint != nullptr) {
        SpawnHint->active = d.isEmptySpawnSlot;
        // Brighter while a Jelly is carried over the battle slots.
        SpawnHint->alpha = d.isUsable ? 1.0f : 0.6f;
    }
}

void UIMergeCard::SetHealthBar(std::unique_ptr<CardHealthBar> bar) {
    _healthBarView = std::move(bar);
    if (_healthBarView != nullptr) {
        if (auto* back = dynamic_cast<engine::ui::Image*>(HealthBar)) {
            // The backdrop is made transparent instead of inactive because the new bar lives
            // inside this node and would vanish along with it.
            back->color = engine::Color::FromHex(0x00000000);
        }
        if (HealthBarFill != nullptr) {
            HealthBarFill->active = false;
        }
        // Makes the next visible update snap the new bar to its value, even if the old display was
        // already showing.
        _healthBarShown = false;
    }
}

void UIMergeCard::Animate(float deltaSeconds) {
    // This step is where the animator reads the parameters ApplyData has set, so the data has to
    // be updated before. A negative time counts as 0.
    _animator.Update(std::max(deltaSeconds, 0.0f));
    if (_healthBarView != nullptr) {
        _healthBarView->Step(std::max(deltaSeconds, 0.0f));
    }
    // The one-frame signals are spent once the animation has seen them.
    if (_current.isOnGrid) {
        // Clearing before the step would lose the signal. The dragged card is left out because its
        // next record resets the parameter through UpdateFromDragItem.
        _animator.SetBool("wasMerged", false);
    }
    _animator.SetBool("wasBought", false);
    // The member has to be cleared too, or an update without a slot, which applies the old data
    // again, would send the purchase a second time.
    _wasBought = false;
    engine::AnimatorStateInfo state = _animator.GetCurrentStateInfo();
    // Read after the step, so the pose belongs to the state the animator is in now.
    _pose =
        UIMergeCardAnimation::PoseFor(state, _current.isHovered, _current.isHoveringMergeableSlot);
    if (IconImage != nullptr) {
        // The Jelly breathes and blinks on its own clock, so neighbours do not move in step.
        _clock += deltaSeconds;
        // The id shifts the clock by up to 6 × 0.37 seconds: id 9 leaves 2 and runs 0.74 seconds
        // ahead. Ids that differ by a multiple of 7 share the same shift.
        float phase = _clock + static_cast<float>(_seenId % 7) * 0.37f;
        IconImage->jellyPose.wobble = phase * 2.4f;
        // The eyes close for the last 0.15 seconds of each 3.3 second round. A phase of 6.5 leaves
        // 3.2, which is above 3.15, so the Jelly blinks.
        float blinkPhase = std::fmod(phase, 3.3f);
        IconImage->jellyPose.blink = blinkPhase > 3.15f ? 1.0f : 0.0f;
        IconImage->jellyPose.look = _current.isInUse ? 0.6f : 0.0f;
    }
    ApplyPose();
}

// Runs after ApplyData and overrides its switches for as long as the pose hides the content.
void UIMergeCard::ApplyPose() {
    if (Root != nullptr) {
        Root->scale = {_pose.scale, _pose.scale};
        Root->alpha = _pose.alpha;
        // The root has equal insets on all sides, so it rests at an offset of 0 and the pose's
        // offset can be set directly without adding a base position.
        Root->anchoredPosition = {_pose.offsetX, _pose.offsetY};
    }
    if (Glow != nullptr) {
        // A glow too faint to see is switched off entirely. Above that the strength is capped, so
        // 1.4 shows as 1.
        Glow->active = _pose.glow > 0.01f;
        Glow->alpha = std::clamp(_pose.glow, 0.0f, 1.0f);
    }
    const bool content = _pose.showContent;
    // Frame and icon follow the pose in both directions, because ApplyData never sets whether they
    // are active.
    for (engine::ui::Node* n :
         {static_cast<engine::ui::Node*>(FrameImage), static_cast<engine::ui::Node*>(IconImage)}) {
        if (n != nullptr) {
            n->active = content;
        }
    }
    // These nodes are only switched off here. Each has its own condition in ApplyData, which turns
    // the right ones on again at its next run once the pose shows the content.
    if (!content) {
        for (engine::ui::Node* n :
             {LevelBadge, HealthBar, static_cast<engine::ui::Node*>(MergeHint),
              static_cast<engine::ui::Node*>(BuyButton), static_cast<engine::ui::Node*>(BuyArea),
              static_cast<engine::ui::Node*>(TimeRewardButton)}) {
            if (n != nullptr) {
                n->active = false;
            }
        }
        if (BuyCountdownProgressImage != nullptr && BuyCountdownProgressImage->Parent()) {
            BuyCountdownProgressImage->Parent()->active = false;
        }
    }
    if (IconImage != nullptr) {
        // The squash comes from the animation's pose, while the wobble and blink set in Animate
        // run on the card's own clock.
        IconImage->jellyPose.squash = _pose.squash;
    }
}

}  // namespace VorlApp
