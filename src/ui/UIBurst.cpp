/*
 * Builds the burst once, in the constructor, as one ring image and `kSparks` spark images under
 * this node, and reuses them for each play. `Play` rewinds the clock and turns the node on.
 * `Update` adds up the time and either ends the burst or has `Place` set positions, scales and
 * fades from `Progress`, so no step depends on the frame before.
 */
#include "ui/UIBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/Image.h"

namespace VorlApp {

namespace {

// The sparks fly out past the ring, this far as a share of the node's smaller side, easing out
// as they go; the ring widens more slowly behind them.
constexpr float kSparkReach = 0.65f;
constexpr float kSparkSize = 12.0f;
constexpr float kRingStartScale = 0.2f;
constexpr float kRingEndScale = 1.0f;

// Cubic: at t = 0.5 it gives 1 - 0.125 = 0.875, so half the time covers most of the way.
float EaseOut(float t) {
    const float rest = 1.0f - t;
    return 1.0f - rest * rest * rest;
}

}  // namespace

UIBurst::UIBurst(std::string name, engine::Color color) : Node(std::move(name)) {
    blocksRaycasts = false;
    // Only the ring's outline shows; its inside is clear.
    _ring = CreateChild<engine::ui::Image>("Ring", engine::Color{color.r, color.g, color.b, 0});
    _ring->SetStretch();
    _ring->shape = engine::ui::ImageShape::Ellipse;
    _ring->outlineThickness = 4.0f;
    _ring->outlineColor = color;
    _ring->raycastTarget = false;
    for (int i = 0; i < kSparks; ++i) {
        auto* spark = CreateChild<engine::ui::Image>("Spark", color);
        spark->SetFixed({0.5f, 0.5f}, {0.0f, 0.0f}, {kSparkSize, kSparkSize});
        spark->shape = engine::ui::ImageShape::Ellipse;
        spark->raycastTarget = false;
        _sparks.push_back(spark);
    }
    active = false;
}

std::unique_ptr<engine::ui::Node> UIBurst::CloneSelf() const {
    return std::unique_ptr<engine::ui::Node>(new UIBurst(*this));
}

// The copy constructor copies the raw child pointers, so until this runs the clone's `_ring` and
// `_sparks` still point at the source's images.
void UIBurst::RemapAfterClone(const engine::ui::CloneMap& map) {
    Node::RemapAfterClone(map);
    _ring = Remapped(_ring, map);
    for (engine::ui::Image*& spark : _sparks) {
        spark = Remapped(spark, map);
    }
}

void UIBurst::Play() {
    _playing = true;
    _time = 0.0f;
    active = true;
    // Placed at once, or the first frame would show the pose the last burst ended in.
    Place();
}

void UIBurst::Update(float unscaledDeltaSeconds) {
    if (!_playing) {
        return;
    }
    _time += std::max(0.0f, unscaledDeltaSeconds);
    // A zero, negative or NaN `duration` ends the burst on its first update.
    if (_time >= duration || !(duration > 0.0f)) {
        _playing = false;
        active = false;
        return;
    }
    Place();
}

float UIBurst::Progress() const {
    if (!_playing) {
        return 1.0f;
    }
    return duration > 0.0f ? std::clamp(_time / duration, 0.0f, 1.0f) : 1.0f;
}

void UIBurst::Place() {
    const float t = Progress();
    const float eased = EaseOut(t);
    const float fade = 1.0f - t;
    const float ringScale = kRingStartScale + (kRingEndScale - kRingStartScale) * t;
    _ring->scale = {ringScale, ringScale};
    _ring->alpha = fade;
    const engine::ui::Rect& rect = LocalRect();
    // On a 100 by 40 node at t = 0.5 this is 40 * 0.65 * 0.875 = 22.75, with the ring at scale
    // 0.6.
    const float reach = std::min(rect.width, rect.height) * kSparkReach * eased;
    for (size_t i = 0; i < _sparks.size(); ++i) {
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(kSparks);
        _sparks[i]->anchoredPosition = {std::cos(angle) * reach, std::sin(angle) * reach};
        const float size = 1.0f - 0.5f * t;
        _sparks[i]->scale = {size, size};
        _sparks[i]->alpha = fade;
    }
}

}  // namespace VorlApp
