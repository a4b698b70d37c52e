#pragma once

#include <memory>
#include <string>

#include "art/IconArt.h"
#include "art/JellyArt.h"
#include "balancing/UnitType.h"
#include "engine/Color.h"
#include "engine/ui/Node.h"

namespace VorlApp {

// A node of the UI tree that draws one of the game's procedural pictures over its rectangle:
// the card icons, the coin of a counter, the padlock of a locked slot.
class ArtImage : public engine::ui::Node {
public:
    enum class Kind { None, Jelly, Potion, TimeReward, Gift, Lock, Coin, Bolt, Bot, Gem, Talent };

    explicit ArtImage(std::string name = {}, Kind kind = Kind::None);

    Kind kind = Kind::None;
    // Jelly and gift: the level shown (colour, size).
    int level = 1;
    JellyPose jellyPose;
    UnitType botType = UnitType::Robot_Assault;
    // Talent: which talent's picture.
    TalentIcon talentIcon = TalentIcon::Generic;
    float botPhase = 0.0f;
    // Spark ring over the picture, 0 = none.
    float burst = 0.0f;
    // How the burst looks: a ring of sparks, or the splash of two Jellies becoming one.
    enum class BurstStyle { Sparks, Merge };
    BurstStyle burstStyle = BurstStyle::Sparks;
    engine::Color burstColor = engine::Color::FromHex(0xFFF2A0FF);

protected:
    ArtImage(const ArtImage&) = default;
    void Draw(engine::ui::DrawContext& context) const override;
    std::unique_ptr<engine::ui::Node> CloneSelf() const override;
};

}  // namespace VorlApp
