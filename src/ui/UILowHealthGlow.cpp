/*
 * Decides from the Jellies' health shares whether the red glow is wanted, fades a level towards
 * that answer and draws it as nested outlines. Update() must run each frame, as Draw() only reads
 * the level and time it leaves.
 */
#include "ui/UILowHealthGlow.h"

#include <algorithm>
#include <cmath>

#include "core/UI.h"

namespace VorlApp {

namespace {

// Seconds to fade fully in or out.
constexpr float kFadeSeconds = 0.4f;

}  // namespace

UILowHealthGlow::UILowHealthGlow(std::string name) : Node(std::move(name)) {
    raycastTarget = false;
    blocksRaycasts = false;
}

std::unique_ptr<engine::ui::Node> UILowHealthGlow::CloneSelf() const {
    return std::unique_ptr<engine::ui::Node>(new UILowHealthGlow(*this));
}

bool UILowHealthGlow::ShouldShow(const std::vector<float>& shares) const {
    // With no Jellies to judge, the last answer stands.
    if (shares.empty()) {
        return _show;
    }
    auto below = [&](float limit) {
        return std::all_of(shares.begin(), shares.end(), [&](float s) { return s < limit; });
    };
    if (below(LowHealthAll)) {
        return true;
    }
    auto dead = static_cast<int>(
        std::count_if(shares.begin(), shares.end(), [](float s) { return s <= 0.0f; }));
    int needed = 0;
    if (!DeadJellyCount.empty()) {
        // The count of Jellies is the index, capped at the last entry. Three Jellies need
        // DeadJellyCount[3] = 2 knocked out, so shares of 0, 0 and 0.4 show the glow, while 0, 0.3
        // and 0.4 do not.
        size_t index = std::min(shares.size(), DeadJellyCount.size() - 1);
        needed = DeadJellyCount[index];
    }
    return dead >= needed && below(LowHealthOne);
}

void UILowHealthGlow::Update(const UI& ui, float deltaSeconds) {
    _show = ShouldShow(ui.battle.SpawnedJellyHealthPercentages);
    // A frame of 0.1 seconds moves the level by 0.25. Negative times count as zero.
    float step = std::max(0.0f, deltaSeconds) / kFadeSeconds;
    _level = std::clamp(_level + (_show ? step : -step), 0.0f, 1.0f);
    _time += std::max(0.0f, deltaSeconds);
}

void UILowHealthGlow::Draw(engine::ui::DrawContext& context) const {
    if (_level <= 0.0f) {
        return;
    }
    const engine::ui::Rect& r = context.rect;
    // A slow heartbeat.
    float pulse = 0.75f + 0.25f * std::sin(_time * 5.0f);
    float a = _level * pulse * context.alpha;
    engine::Color red = engine::Color::FromHex(0xFF2A3CFF);
    constexpr int kBands = 6;
    float band = std::min(r.width, r.height) * 0.035f;
    for (int i = 0; i < kBands; ++i) {
        float inset = band * static_cast<float>(i);
        // Bands fade inwards, from 0.55 of the strength at the edge to about 0.09 in the sixth.
        float alpha = a * 0.55f * (1.0f - static_cast<float>(i) / kBands);
        engine::ui::Rect ring{r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset};
        context.list.OutlineRect(ring, red.Faded(alpha), band);
    }
}

}  // namespace VorlApp
