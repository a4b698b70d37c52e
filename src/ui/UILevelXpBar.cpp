/*
 * Builds the level badge with its experience bar and feeds both from the player's progression.
 * Build() comes first and stores the nodes; Update() then runs each frame, setting the targets and
 * moving the bar's animation on. Before Build() the pointers are null and Update() does nothing
 * visible.
 */
#include "ui/UILevelXpBar.h"

#include "balancing/PlayerProgressionBalancing.h"
#include "core/Player.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "ui/FancyBar.h"
#include "ui/FancyText.h"
#include "ui/HudLook.h"

namespace VorlApp {

using engine::Color;

void UILevelXpBar::Build(engine::ui::Node& parent, engine::ui::Vec2 position,
                         engine::ui::Vec2 size) {
    using engine::ui::Image;
    // All inner sizes follow from the height. With size.y 40 the badge is 48 across, and the bar
    // is inset by 12 above and below, which leaves it 16 high with a corner radius of 8, so its
    // ends are round.
    Image* pill = HudLook::Pill(parent, "LevelXpBar", size.y);
    pill->SetFixed({0.0f, 0.0f}, position, size);
    pill->pivot = {0.0f, 0.0f};
    pill->raycastTarget = false;
    _root = pill;

    // The bar fills the pill right of the level badge.
    const float badge = size.y + 8.0f;
    // The member FancyBar hides the type of the same name inside this class, so the type needs its
    // namespace here.
    auto* bar = pill->CreateChild<VorlApp::FancyBar>("XpBar");
    bar->SetStretch(badge - 2.0f, size.y * 0.3f, 12, size.y * 0.3f);
    bar->color = Color::FromHex(0x3C2F55FF);
    bar->cornerRadius = size.y * 0.2f;
    bar->Fill()->color = Color::FromHex(0x6BD4FFFF);
    bar->Grow()->color = Color::FromHex(0xCFF2FFFF);
    bar->Cutaway()->color = Color::FromHex(0x6BD4FFFF);
    bar->growSpeed = 1.0f;
    // A level-up starts the next level's bar from empty at once rather than draining it.
    bar->cutawaySpeed = 0.0f;
    FancyBar = bar;

    // The level sits in a round badge over the pill's left end, drawn over the bar.
    auto* disc = pill->CreateChild<Image>("LevelBadge", Color::FromHex(0x6F5BB0FF));
    disc->SetFixed({0.0f, 0.5f}, {badge * 0.5f - 6.0f, 0.0f}, {badge, badge});
    disc->cornerRadius = badge * 0.5f;
    disc->outlineThickness = 2;
    disc->outlineColor = Color::FromHex(0xCFC2FFFF);
    disc->raycastTarget = false;

    auto* level = disc->CreateChild<FancyText>("LevelText");
    level->SetStretch(2, 2, 2, 2);
    level->style.autoSize = true;
    level->style.minSize = 10;
    level->style.maxSize = badge * 0.55f;
    level->outlineWidth = 1.0f;
    LevelText = level;
}

void UILevelXpBar::Update(const Player& player, const PlayerProgressionBalancing* progression,
                          float unscaledDeltaSeconds) {
    const int level = player.progression.level;
    // At level 0 or below the text and the bar's value stay as they are.
    if (level > 0) {
        if (LevelText != nullptr) {
            LevelText->SetNumber(level, NumberFormat::Number, Rounding::None, 0);
        }
        if (FancyBar != nullptr && progression != nullptr) {
            FancyBar->SetValue(PlayerProgressionBalancing::CalcXpProgressTowardsNextLevel(
                *progression, level, player.progression.xp));
        }
    }
    // Outside the level check, so a running bar animation goes on even when no new value was set.
    if (FancyBar != nullptr) {
        FancyBar->Update(unscaledDeltaSeconds);
    }
}

}  // namespace VorlApp
