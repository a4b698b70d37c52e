#include "mergegrid/UIMergeCardAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "art/ArtImage.h"
#include "mergegrid/MergeGridVFXAnimationBehavior.h"

namespace VorlApp {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

// Share of one play of a state, wrapped for looping states.
float Phase(const engine::AnimatorStateInfo& state) {
    float t = state.normalizedTime;
    if (state.loop) {
        return t - std::floor(t);
    }
    return std::clamp(t, 0.0f, 1.0f);
}

// Overshoots a little and settles at 1: a card that lands.
float EaseOutBack(float t) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> UIMergeCardAnimation::Controller() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("UIMergeCard");
        for (std::string_view name : kParameters) {
            c->AddBool(std::string(name));
        }
        c->AddState("Idle", 1.6f, true);
        c->AddState("Hidden", 1.0f, true);
        c->AddState("Locked", 1.0f, true);
        c->AddState("Dragged", 0.8f, true);
        c->AddState("Selected", 1.0f, true);
        c->AddState("Empty", 1.0f, true);
        c->AddState("BuyCountdown", 1.0f, true);
        c->AddState("BuyReady", 1.2f, true);
        c->AddState("TimeReward", 2.0f, true);
        c->AddState("MergeTarget", 0.8f, true);
        // Both pops throw a burst around the card's picture, on the grid only: a merge splashes
        // goo and stars, a buy throws a ring of sparks.
        auto effect = [](const char* name, ArtImage::BurstStyle style) {
            auto art = std::make_shared<ArtImage>(name);
            art->SetStretch(-14, -14, -14, -14);
            art->burstStyle = style;
            auto vfx = std::make_shared<MergeGridVFXAnimationBehavior>();
            vfx->Vfx = art;
            vfx->VfxParentName = "IconImage";
            vfx->ConditionalParameters = {"isOnGrid"};
            return vfx;
        };
        c->AddState("Merged", kPopSeconds, false)
            .Behaviour(effect("Sparks", ArtImage::BurstStyle::Merge));
        c->AddState("Bought", kPopSeconds, false)
            .Behaviour(effect("BuySparks", ArtImage::BurstStyle::Sparks));
        c->SetDefaultState("Idle");

        // States that override everything else, highest first. Each one's entry excludes the
        // ones above it, since transitions from any state are tested in every step.
        const std::vector<std::pair<const char*, const char*>> overrides = {
            {"Hidden", "isHidden"},
            {"Locked", "isLocked"},
            {"Dragged", "isDragged"},
            {"Selected", "isSelected"},
        };
        for (size_t i = 0; i < overrides.size(); ++i) {
            auto& t = c->AddAnyStateTransition(overrides[i].first).If(overrides[i].second);
            for (size_t j = 0; j < i; ++j) {
                t.IfNot(overrides[j].second);
            }
            c->AddTransition(overrides[i].first, "Idle").IfNot(overrides[i].second);
        }

        // Everything else comes and goes through "Idle", so the two pops play to their end.
        c->AddTransition("Idle", "Merged").If("wasMerged");
        c->AddTransition("Idle", "Bought").If("wasBought");
        c->AddTransition("Merged", "Idle").ExitTime(1.0f);
        c->AddTransition("Bought", "Idle").ExitTime(1.0f);
        const std::vector<std::pair<const char*, const char*>> resting = {
            {"BuyCountdown", "showBuyCountdown"},
            {"BuyReady", "showBuyButton"},
            {"TimeReward", "showTimeRewardButton"},
            {"MergeTarget", "isMergeableWithDragged"},
        };
        for (const auto& [state, parameter] : resting) {
            c->AddTransition("Idle", state).If(parameter);
            c->AddTransition(state, "Idle").IfNot(parameter);
        }
        c->AddTransition("Idle", "Empty").If("isEmpty");
        c->AddTransition("Empty", "Idle").IfNot("isEmpty");
        // A free slot that gets a buy button or the time reward card stays "empty" in its data.
        for (const auto& [state, parameter] : resting) {
            c->AddTransition("Empty", "Idle").If(parameter);
        }
        return c;
    }();
    return controller;
}

UIMergeCardPose UIMergeCardAnimation::PoseFor(const engine::AnimatorStateInfo& state, bool hovered,
                                              bool hoveringMergeable) {
    UIMergeCardPose pose;
    float t = Phase(state);
    if (state.IsName("Idle")) {
        pose.squash = 0.05f * std::sin(kTau * t);
    } else if (state.IsName("Hidden")) {
        pose.alpha = 0.0f;
        pose.showContent = false;
    } else if (state.IsName("Locked") || state.IsName("Empty")) {
        pose.showContent = false;
    } else if (state.IsName("Dragged")) {
        pose.scale = hoveringMergeable ? 1.22f : 1.12f;
        pose.alpha = 0.95f;
        pose.squash = -0.08f + 0.06f * std::sin(kTau * t);
        pose.glow = hoveringMergeable ? 0.8f : 0.0f;
    } else if (state.IsName("Selected")) {
        pose.alpha = 0.3f;
        pose.scale = 0.92f;
    } else if (state.IsName("BuyCountdown")) {
        pose.scale = 0.9f;
        pose.alpha = 0.85f;
    } else if (state.IsName("BuyReady")) {
        pose.scale = 1.0f + 0.04f * std::sin(kTau * t);
    } else if (state.IsName("TimeReward")) {
        // A short shake at the start of every loop, then rest.
        float shake = t < 0.25f ? std::sin(t * 4.0f * kTau) * (1.0f - t * 4.0f) : 0.0f;
        pose.offsetX = 4.0f * shake;
    } else if (state.IsName("MergeTarget")) {
        pose.glow = 0.55f + 0.45f * std::sin(kTau * t);
        pose.scale = hovered ? 1.1f : 1.0f + 0.03f * std::sin(kTau * t);
        pose.squash = hovered ? 0.12f : 0.0f;
    } else if (state.IsName("Merged")) {
        pose.scale = 1.0f + 0.3f * std::sin(kPi * t);
        pose.squash = -0.35f * std::sin(kTau * t);
        pose.glow = 1.0f - t;
        pose.burst = std::max(t, 0.01f);
    } else if (state.IsName("Bought")) {
        pose.scale = 0.4f + 0.6f * EaseOutBack(t);
        pose.offsetY = -10.0f * std::sin(kPi * t);
        pose.burst = std::max(t, 0.01f);
    }
    return pose;
}

}  // namespace VorlApp
