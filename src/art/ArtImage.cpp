/*
 * Draws whichever built-in picture the node's kind selects, fitted to the context's rectangle and
 * faded by its alpha, then lays an optional burst over it. Cloning goes through the protected copy
 * constructor, which is why CloneSelf calls new itself: std::make_unique could not reach it.
 */
#include "art/ArtImage.h"

#include "art/BotArt.h"
#include "art/IconArt.h"

namespace VorlApp {

ArtImage::ArtImage(std::string name, Kind kind) : Node(std::move(name)), kind(kind) {}

std::unique_ptr<engine::ui::Node> ArtImage::CloneSelf() const {
    return std::unique_ptr<engine::ui::Node>(new ArtImage(*this));
}

void ArtImage::Draw(engine::ui::DrawContext& context) const {
    engine::DrawList& list = context.list;
    const engine::ui::Rect& r = context.rect;
    float a = context.alpha;
    switch (kind) {
        case Kind::None:
            break;
        case Kind::Jelly: {
            JellyPose pose = jellyPose;
            // The node's pose keeps its own alpha and is only copied here, so repeated draws do
            // not fade it further.
            pose.alpha *= a;
            JellyArt::Draw(list, r, level, pose);
            break;
        }
        case Kind::Potion:
            IconArt::Potion(list, r, a);
            break;
        case Kind::TimeReward:
            IconArt::TimeReward(list, r, a);
            break;
        case Kind::Gift:
            IconArt::Gift(list, r, level, a);
            break;
        case Kind::Lock:
            IconArt::Lock(list, r, a);
            break;
        case Kind::Coin:
            IconArt::Coin(list, r, a);
            break;
        case Kind::Bolt:
            IconArt::Bolt(list, r, a);
            break;
        case Kind::Gem:
            IconArt::Gem(list, r, a);
            break;
        case Kind::Talent:
            IconArt::Talent(list, r, talentIcon, a);
            break;
        case Kind::Bot: {
            BotPose pose;
            pose.phase = botPhase;
            pose.alpha = a;
            BotArt::Draw(list, r, botType, pose);
            break;
        }
    }
    // The burst is separate from the switch, so it also plays with Kind::None, where it is the
    // whole picture.
    if (burst > 0.0f) {
        if (burstStyle == BurstStyle::Merge) {
            IconArt::MergeBurst(list, r, burst, burstColor.Faded(a));
        } else {
            IconArt::Burst(list, r, burst, burstColor.Faded(a));
        }
    }
}

}  // namespace VorlApp
