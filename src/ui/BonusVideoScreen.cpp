/*
 * Shows a full-window overlay for as long as the ad service reports a playing video. Awake builds
 * the node tree once, hidden; after that each Step polls the service and copies its state onto the
 * nodes, so nothing here decides when a video starts or ends. The countdown and the bar follow the
 * service's time, while the clip's motion follows _clipTime, which is summed up here and restarts
 * with each new video. The close button only tells the service to close, and the overlay goes away
 * on the next Step that finds the service no longer showing.
 */
#include "ui/BonusVideoScreen.h"

#include <cmath>
#include <string>

#include "art/ArtImage.h"
#include "engine/FrameClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/DesktopRewardedAdService.h"
#include "ui/FancyBar.h"
#include "ui/FancyText.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

using engine::Color;

namespace {

constexpr float kStageTop = 170.0f;
constexpr float kStageSize = 440.0f;
constexpr float kPi = 3.14159265f;

}  // namespace

BonusVideoScreen::BonusVideoScreen() : _canvas(std::make_unique<engine::ui::Canvas>("BonusVideo")) {
    _canvas->sortOrder = kSortOrder;
}

BonusVideoScreen::~BonusVideoScreen() = default;

void BonusVideoScreen::Awake() {
    Build();
}

void BonusVideoScreen::Build() {
    // The whole window: every touch ends here while the video plays.
    _root = _canvas->CreateChild<engine::ui::Image>("BonusVideoRoot", Color::FromHex(0x120C22F2));
    _root->SetStretch();
    _root->raycastTarget = true;
    // Hidden until a Step finds a playing video; IsShowing reads this same flag.
    _root->active = false;

    auto* title = _root->CreateChild<FancyText>("Title");
    title->SetFixed({0.5f, 0.0f}, {0.0f, 84.0f}, {440.0f, 56.0f});
    title->pivot = {0.5f, 0.0f};
    title->style.fontSize = 40;
    title->style.weight = engine::FontWeight::Bold;
    title->SetText("Bonus video");
    title->SetColor(Color::FromHex(0xFFE27AFF));

    _stage = _root->CreateChild<engine::ui::Image>("Clip", Color::FromHex(0x2E2354FF));
    _stage->SetFixed({0.5f, 0.0f}, {0.0f, kStageTop}, {kStageSize, kStageSize});
    _stage->pivot = {0.5f, 0.0f};
    _stage->cornerRadius = 24;
    _stage->outlineThickness = 3;
    _stage->outlineColor = Color::FromHex(0x8C7BC9FF);
    _stage->gradient =
        engine::ColorGradient::Vertical(Color::FromHex(0x4A3A86FF), Color::FromHex(0x1E1638FF));
    _stage->raycastTarget = false;
    for (int i = 0; i < kJellies; ++i) {
        _jellies[i] =
            _stage->CreateChild<ArtImage>("Jelly" + std::to_string(i + 1), ArtImage::Kind::Jelly);
        _jellies[i]->level = i + 1;
        // Left edges at 40, 130 and 220: each picture is 110 wide on a spacing of 90, so
        // neighbours overlap by 20.
        _jellies[i]->SetFixed({0.0f, 0.0f}, {40.0f + 90.0f * i, 260.0f}, {110.0f, 110.0f});
    }
    _bot = _stage->CreateChild<ArtImage>("Bot", ArtImage::Kind::Bot);
    _bot->SetFixed({0.0f, 0.0f}, {300.0f, 220.0f}, {130.0f, 150.0f});
    _coin = _stage->CreateChild<ArtImage>("Coin", ArtImage::Kind::Coin);
    // Only a starting place: Animate sets the coin's position anew on each frame of a video.
    _coin->SetFixed({0.0f, 0.0f}, {300.0f, 140.0f}, {48.0f, 48.0f});

    auto* caption = _root->CreateChild<FancyText>("Caption");
    caption->SetFixed({0.5f, 0.0f}, {0.0f, kStageTop + kStageSize + 24.0f}, {440.0f, 30.0f});
    caption->pivot = {0.5f, 0.0f};
    caption->style.fontSize = 20;
    caption->SetText("Watch to the end for your reward");
    caption->SetColor(Color::FromHex(0xCFC2FFFF));

    _countdown = _root->CreateChild<FancyText>("Countdown");
    _countdown->SetFixed({0.5f, 0.0f}, {0.0f, kStageTop + kStageSize + 64.0f}, {200.0f, 64.0f});
    _countdown->pivot = {0.5f, 0.0f};
    _countdown->style.fontSize = 52;
    _countdown->style.weight = engine::FontWeight::Bold;

    _bar = _root->CreateChild<FancyBar>("ClipBar");
    _bar->SetFixed({0.5f, 0.0f}, {0.0f, kStageTop + kStageSize + 140.0f}, {380.0f, 22.0f});
    _bar->pivot = {0.5f, 0.0f};
    // With both speeds at 0 FancyBar::Update jumps straight to the value, so the bar keeps to the
    // service's progress instead of trailing behind it.
    _bar->growSpeed = 0.0f;
    _bar->cutawaySpeed = 0.0f;

    _close = PopupPanel::Button(*_root, "CloseButton", "X", {0.0f, 0.0f}, {64.0f, 64.0f},
                                PopupPanel::kPurple);
    // The upper right corner, where a video's close button is looked for.
    _close->SetFixed({1.0f, 0.0f}, {-24.0f, 24.0f}, {64.0f, 64.0f});
    _close->pivot = {1.0f, 0.0f};
    // The service is looked up at the moment of the press, so one set or replaced after Build is
    // the one that gets closed, and none at all is harmless.
    _close->onClick = [this] {
        if (_service != nullptr) {
            _service->Close();
        }
    };
}

bool BonusVideoScreen::IsShowing() const {
    return _root != nullptr && _root->active;
}

void BonusVideoScreen::Update(const engine::FrameClock& clock) {
    Step(clock.UnscaledDeltaTime());
}

void BonusVideoScreen::Step(float unscaledDeltaSeconds) {
    // Before Awake there are no nodes to write to.
    if (_root == nullptr) {
        return;
    }
    const bool showing = _service != nullptr && _service->IsShowing();
    // Written before the early return, so that the frame on which the video ends also hides the
    // overlay and gives the pointer back.
    _root->active = showing;
    if (!showing) {
        return;
    }
    if (_service->VideosShown() != _shownVideo) {
        // A new video starts its clip from the beginning.
        _shownVideo = _service->VideosShown();
        _clipTime = 0.0f;
        _bar->SetValueImmediate(0.0f, false);
    }
    // A NaN added once would stay in _clipTime for the rest of the video and spoil every pose
    // computed from it; negative steps would run the clip backwards.
    if (std::isfinite(unscaledDeltaSeconds) && unscaledDeltaSeconds > 0.0f) {
        _clipTime += unscaledDeltaSeconds;
    }
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only once the time has run out.
    const int secondsLeft = static_cast<int>(std::ceil(_service->SecondsLeft()));
    _countdown->SetText(std::to_string(secondsLeft));
    _bar->SetValueImmediate(_service->Progress(), false);
    _bar->Update(unscaledDeltaSeconds);
    Animate(_service->Progress());
}

void BonusVideoScreen::Animate(float progress) {
    // The Jellies hop in turn towards the Bot, which rocks back under their blows; a coin
    // springs from it with each blow.
    for (int i = 0; i < kJellies; ++i) {
        // A hop is half a sine wave, pi / 5 or about 0.63 seconds long. The shift of 2.1 between
        // neighbours spreads the three hops about evenly over that time.
        const float phase = _clipTime * 5.0f + static_cast<float>(i) * 2.1f;
        const float hop = std::abs(std::sin(phase));
        _jellies[i]->jellyPose.lift = 0.35f * hop;
        // Runs from 0.15 on the ground (hop 0) to -0.1 at the top of the hop (hop 1), so the body
        // is flattened on landing and stretched in the air.
        _jellies[i]->jellyPose.squash = 0.25f * (1.0f - hop) - 0.1f;
        _jellies[i]->jellyPose.wobble = phase;
        _jellies[i]->jellyPose.look = 1.0f;
        _jellies[i]->jellyPose.size = 1.0f + 0.15f * progress;
    }
    _bot->botPhase = _clipTime * 2.0f;
    // The same phase as the first Jelly's, so the Bot is pushed farthest, 14 units, when that
    // Jelly is at its highest.
    const float knock = std::abs(std::sin(_clipTime * 5.0f));
    _bot->SetFixed({0.0f, 0.0f}, {300.0f + 14.0f * knock, 220.0f}, {130.0f, 150.0f});
    // Goes from 0 to 1 in about 0.83 seconds and starts over. Meanwhile the coin moves from x 320
    // to 380 and from y 200 up to 40 at the half, then down again, as canvas y grows downward.
    const float arc = std::fmod(_clipTime * 1.2f, 1.0f);
    _coin->SetFixed({0.0f, 0.0f}, {320.0f + 60.0f * arc, 200.0f - 160.0f * std::sin(arc * kPi)},
                    {48.0f, 48.0f});
    _coin->burst = 1.0f - arc;
}

}  // namespace VorlApp
