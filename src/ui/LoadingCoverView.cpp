/*
 * Reads two full-screen transitions off their animators as a coverage from 0 to 1, and paints the
 * loading cover from such a number. Both readers look their objects up by name on every call and
 * keep nothing, so a scene that is not loaded simply reads as 0. Draw takes the coverage as its
 * alpha and knows nothing of scenes.
 */
#include "ui/LoadingCoverView.h"

#include "ui/OverlaySwitcher.h"
#include "ui/UIController.h"

#include <algorithm>
#include <cmath>

#include "app/Application.h"
#include "app/LoadingScreen.h"
#include "art/JellyArt.h"
#include "engine/Animator.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace VorlApp {

float LoadingCoverView::Coverage(const engine::SceneManager& scenes) {
    engine::Scene* scene = scenes.GetSceneByName(Application::s_loadingSceneName);
    if (scene == nullptr) {
        return 0.0f;
    }
    engine::SceneObject* cover = scene->FindObject("LoadingScreen");
    if (cover == nullptr) {
        return 0.0f;
    }
    engine::SceneObject* canvas = cover->FindChild(LoadingScreen::kCanvasObjectName);
    if (canvas == nullptr || !canvas->ActiveSelf()) {
        return 0.0f;
    }
    const auto* animator = cover->GetComponent<engine::Animator>();
    // With the canvas on but no animator there is no fade to read, so the cover counts as fully
    // shown.
    if (animator == nullptr) {
        return 1.0f;
    }
    engine::AnimatorStateInfo state = animator->GetCurrentStateInfo();
    // Clamped because a state's time can run past its end: Cover at 1.3 reads as 1. Uncover runs
    // the other way, so at 0.25 it still covers 0.75.
    float t = std::clamp(state.normalizedTime, 0.0f, 1.0f);
    if (state.IsName("Cover")) {
        return t;
    }
    if (state.IsName("Uncover")) {
        return 1.0f - t;
    }
    if (state.IsName("Hidden")) {
        return 0.0f;
    }
    // An unlisted state with the canvas on counts as covering; PrestigeCoverage takes the opposite
    // default.
    return 1.0f;
}

float LoadingCoverView::PrestigeCoverage(const engine::SceneManager& scenes) {
    engine::Scene* scene = scenes.GetSceneByName(UIController::kOverlaySceneName);
    if (scene == nullptr) {
        return 0.0f;
    }
    engine::SceneObject* transition = scene->FindObject("PrestigeTransition");
    if (transition == nullptr || !transition->ActiveSelf()) {
        return 0.0f;
    }
    const auto* animator = transition->GetComponent<engine::Animator>();
    if (animator == nullptr) {
        return 1.0f;
    }
    engine::AnimatorStateInfo state = animator->GetCurrentStateInfo();
    float t = std::clamp(state.normalizedTime, 0.0f, 1.0f);
    if (state.IsName(OverlaySwitcher::kCoverState)) {
        return t;
    }
    // While the switcher holds the transition the result is 1 either way: the end of Cover gives
    // 1, and the very start of Reveal gives 1 - 0.
    if (state.IsName(OverlaySwitcher::kRevealState)) {
        return 1.0f - t;
    }
    return 0.0f;
}

void LoadingCoverView::Draw(engine::DrawList& list, const engine::ui::Rect& screen, float alpha,
                            float time) {
    if (alpha <= 0.0f) {
        return;
    }
    using engine::Color;
    // Each return after this point sets the layer back to 0, or whatever is drawn next would land
    // above the cover.
    list.SetLayer(1000);
    list.FillRect(screen, engine::ColorGradient::Vertical(Color::FromHex(0x6B55C8FF).Faded(alpha),
                                                          Color::FromHex(0x231A40FF).Faded(alpha)));
    if (alpha < kShown) {
        // Coming in or going: only the veil fades. The name, the Jelly and "Loading" belong to
        // the cover that hides the game; drawn faded they would stand as a ghost over the grid.
        list.SetLayer(0);
        return;
    }
    // Sizes are laid out for 540 x 960 and scaled by the tighter side: 1080 x 1200 gives min(2,
    // 1.25) = 1.25.
    float unit = std::min(screen.width / 540.0f, screen.height / 960.0f);
    engine::ui::Vec2 c = screen.Center();
    float size = 170.0f * unit;
    JellyPose pose;
    float hop = std::fabs(std::sin(time * 3.0f));
    pose.lift = hop * 0.35f;
    // The absolute sine touches 0 about once a second; below 0.15 the Jelly is near the ground and
    // is squashed, otherwise it is slightly stretched.
    pose.squash = hop < 0.15f ? 0.35f : -0.1f;
    pose.wobble = time * 3.0f;
    JellyArt::Draw(list, {c.x - size * 0.5f, c.y - size * 0.9f, size, size}, 4, pose);
    engine::TextStyle title;
    title.fontSize = 64.0f * unit;
    title.weight = engine::FontWeight::Bold;
    title.color = Color::FromHex(0xFFE46BFF);
    list.Text("Brume", {screen.x, c.y + 30.0f * unit, screen.width, 80.0f * unit}, title);
    engine::TextStyle sub;
    sub.fontSize = 22.0f * unit;
    sub.color = Color::FromHex(0xE6DDFFFF);
    // Steps three times a second through 0 to 3 dots: at 2.5 s, 7.5 becomes 7, and 7 % 4 gives 3
    // dots. The time must not be negative, as the count becomes a string length.
    int dots = static_cast<int>(time * 3.0f) % 4;
    list.Text("Loading" + std::string(static_cast<size_t>(dots), '.'),
              {screen.x, c.y + 110.0f * unit, screen.width, 30.0f * unit}, sub);
    list.SetLayer(0);
}

}  // namespace VorlApp
