/*
 * Runs the advisor's speech as a small state machine that Step advances once per frame: Showing
 * for the first line, Line for each later one, then Hiding and Hidden. A tap only sets a flag,
 * which the next Step uses to go to the next clause or to start the fade. The clauses are not
 * copied: StartSentence keeps a pointer to the record's vector, which has to stay alive while the
 * advisor speaks. Fade, slide and scale are worked out from the phase and its time at the end of
 * every Step.
 */
#include "ui/UIAdvisorOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/AdvisorImage.h"
#include "art/ArtImage.h"
#include "core/GameData.h"
#include "engine/FrameClock.h"
#include "engine/ui/Image.h"
#include "ui/FancyText.h"

namespace VorlApp {

using engine::Color;

namespace {

// Where the advisor stands (its top, canvas units): over the middle of the grid.
constexpr float kAdvisorTop = 600.0f;
// Characters of one line of the bubble at its font size.
constexpr size_t kBubbleLineWidth = 30;

// The bubble's tail: from the bubble's lower edge down to the advisor's head, white inside
// with the bubble's ink along its two slanted sides, over the bubble's own edge where they meet.
class SpeechTail : public engine::ui::Node {
public:
    // The tail takes no touches itself; taps are meant for the root, which moves the speech on.
    explicit SpeechTail(std::string name) : Node(std::move(name)) {
        raycastTarget = false;
        blocksRaycasts = false;
    }

    Color fill = Color::White();
    Color ink = Color::Black();
    float thickness = 3.0f;

protected:
    SpeechTail(const SpeechTail&) = default;
    // The copy constructor is protected, so std::make_unique could not call it; the copy is made
    // with new here inside the class.
    std::unique_ptr<engine::ui::Node> CloneSelf() const override {
        return std::unique_ptr<engine::ui::Node>(new SpeechTail(*this));
    }
    void Draw(engine::ui::DrawContext& context) const override {
        const engine::ui::Rect& r = context.rect;
        const engine::ui::Vec2 left{r.x, r.y};
        const engine::ui::Vec2 right{r.Right(), r.y};
        // The tip sits a quarter of the way along, so the tail leans left: for a tail 44 wide it
        // is 11 from the left side. The top side gets no ink line, which leaves the tail open
        // towards the bubble.
        const engine::ui::Vec2 tip{r.x + r.width * 0.25f, r.Bottom()};
        const float line = thickness * context.unitScale;
        context.list.FillPolygon({left, right, tip}, fill.Faded(context.alpha));
        context.list.Line(left, tip, ink.Faded(context.alpha), line);
        context.list.Line(right, tip, ink.Faded(context.alpha), line);
    }
};

// Idle and any value outside the enum end at the final return. There is no default label, so a
// compiler that checks enum switches can point out a motion added later.
AdvisorArtMotion ArtMotion(TutorialMonologue::AdvisorMotion motion) {
    switch (motion) {
        case TutorialMonologue::AdvisorMotion::Approving:
            return AdvisorArtMotion::Approving;
        case TutorialMonologue::AdvisorMotion::Crazy:
            return AdvisorArtMotion::Crazy;
        case TutorialMonologue::AdvisorMotion::Cute:
            return AdvisorArtMotion::Cute;
        case TutorialMonologue::AdvisorMotion::Idle:
            break;
    }
    return AdvisorArtMotion::Idle;
}

// Eases in and out: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp matters because phase time
// keeps growing while a line waits for its tap; the result then stays at 1.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

UIAdvisorOverlay::UIAdvisorOverlay(GameData* gameData)
    : _gameData(gameData), _canvas(std::make_unique<engine::ui::Canvas>("AdvisorOverlay")) {
    _canvas->sortOrder = kSortOrder;
    Build();
}

UIAdvisorOverlay::~UIAdvisorOverlay() = default;

void UIAdvisorOverlay::Build() {
    // The whole window, dimmed: every touch lands here while the advisor speaks.
    _root = _canvas->CreateChild<engine::ui::Image>("AdvisorRoot", Color::FromHex(0x120C22B8));
    _root->SetStretch();
    _root->raycastTarget = true;
    _root->active = false;
    _root->onPointerClick = [this](const engine::ui::PointerEvent&) { OnScreenTapped(); };

    for (int i = 0; i < kJellies; ++i) {
        _jellies[i] = _root->CreateChild<ArtImage>("AdvisorJelly" + std::to_string(i + 1),
                                                   ArtImage::Kind::Jelly);
        // Levels 1 and 3. Step also adds the level to the hop's phase, so the two do not jump in
        // unison.
        _jellies[i]->level = 1 + 2 * i;
        _jellies[i]->active = false;
    }
    _advisor = _root->CreateChild<AdvisorImage>("Advisor");

    _bubble = _root->CreateChild<engine::ui::Image>("SpeechBubble", Color::FromHex(0xFFFFFFFF));
    _bubble->cornerRadius = 22;
    _bubble->outlineThickness = 3;
    _bubble->outlineColor = Color::FromHex(0x2B1D4DFF);
    _bubble->raycastTarget = false;
    auto* tail = _bubble->CreateChild<SpeechTail>("SpeechTail");
    // Its base a little inside the bubble, so the white covers the bubble's edge there.
    tail->SetFixed({0.0f, 1.0f}, {84.0f, -5.0f}, {44.0f, 40.0f});
    tail->pivot = {0.0f, 0.0f};
    // Colours and thickness are copied once, so a later change to the bubble has to be made on the
    // tail as well.
    tail->fill = _bubble->color;
    tail->ink = _bubble->outlineColor;
    tail->thickness = _bubble->outlineThickness;
    _text = _bubble->CreateChild<FancyText>("AdvisorText");
    _text->SetStretch(22.0f, 14.0f, 22.0f, 30.0f);
    _text->style.fontSize = 24;
    _text->style.weight = engine::FontWeight::Bold;
    _text->SetColor(Color::FromHex(0x2B1D4DFF));
    // Dark ink on the white bubble needs no outline.
    _text->outlineWidth = 0.0f;
    _hint = _bubble->CreateChild<FancyText>("TapHint");
    _hint->SetFixed({1.0f, 1.0f}, {-18.0f, -8.0f}, {200.0f, 22.0f});
    _hint->pivot = {1.0f, 1.0f};
    _hint->style.fontSize = 15;
    _hint->style.align = engine::TextAlign::Right;
    _hint->SetColor(Color::FromHex(0x8C7BC9FF));
    _hint->outlineWidth = 0.0f;
    _hint->SetText("tap to go on");
    Layout();
}

void UIAdvisorOverlay::Layout() {
    // The advisor stands over the middle of the grid, its bubble above it.
    constexpr float kAdvisorSize = 200.0f;
    _advisor->SetFixed({0.0f, 0.0f}, {30.0f, kAdvisorTop}, {kAdvisorSize, kAdvisorSize});
    _advisor->pivot = {0.0f, 0.0f};
    for (int i = 0; i < kJellies; ++i) {
        // The Jellies stand side by side at x 240 and 360, just right of the advisor, whose box
        // ends at 230.
        _jellies[i]->SetFixed({0.0f, 0.0f},
                              {240.0f + 120.0f * static_cast<float>(i), kAdvisorTop + 70.0f},
                              {120.0f, 120.0f});
        _jellies[i]->pivot = {0.0f, 0.0f};
    }
    // The bubble ends at 590, 10 above the advisor's top. The tail starts 5 inside it and is 40
    // long, so it reaches down to 625, into the advisor's box.
    _bubble->SetFixed({0.5f, 0.0f}, {0.0f, 430.0f}, {480.0f, 160.0f});
    _bubble->pivot = {0.5f, 0.0f};
}

// Only marks the restart; the next Step reads the sentence and drops any tap still waiting.
void UIAdvisorOverlay::OnEnable() {
    _initialize = true;
}

// A tap that comes too early is dropped, not saved for later, and several taps before one Step
// count as one.
void UIAdvisorOverlay::OnScreenTapped() {
    if (TakesTap()) {
        _screenTapped = true;
    }
}

bool UIAdvisorOverlay::TakesTap() const {
    switch (_phase) {
        case Phase::Showing:
            return _phaseTime >= kShowSeconds;
        case Phase::Line:
            return _phaseTime >= kLineSeconds;
        case Phase::Hidden:
        case Phase::Hiding:
            break;
    }
    return false;
}

// Stays at 1 through the Line phase, because a change of line fades only the text and not the
// whole overlay.
float UIAdvisorOverlay::Visibility() const {
    switch (_phase) {
        case Phase::Hidden:
            return 0.0f;
        case Phase::Showing:
            return Smooth(_phaseTime / kShowSeconds);
        case Phase::Line:
            return 1.0f;
        case Phase::Hiding:
            return 1.0f - Smooth(_phaseTime / kHideSeconds);
    }
    return 0.0f;
}

// Read from the record at each call, so it can differ from _sentence, which holds the one this
// showing began with.
const std::vector<TutorialMonologue::Clause>* UIAdvisorOverlay::Sentence() const {
    return GameData::Or(_gameData).state.tutorialData.tutorialSentence;
}

void UIAdvisorOverlay::Update(const engine::FrameClock& clock) {
    Step(clock.UnscaledDeltaTime());
}

// The sentence and index must be set before the last two calls, which read them. With no sentence
// on the record the phase still becomes Showing, with an empty line and the idle motion, and Step
// starts over once a sentence arrives.
void UIAdvisorOverlay::StartSentence() {
    _sentence = Sentence();
    _dialogueIndex = 0;
    _screenTapped = false;
    _phase = Phase::Showing;
    _phaseTime = 0.0f;
    AnimationEvent_UpdateText();
    AnimateCharacters();
}

void UIAdvisorOverlay::Step(float unscaledDeltaSeconds) {
    // A NaN, infinite or negative delta counts as no time; a NaN added to the phase time would
    // stay there and stall the fade.
    const float dt =
        std::isfinite(unscaledDeltaSeconds) ? std::max(0.0f, unscaledDeltaSeconds) : 0.0f;
    // Only one branch runs per Step. A Step that starts the sentence or changes the line adds no
    // time, so the new phase is first drawn at time zero.
    if (_initialize) {
        _initialize = false;
        StartSentence();
    } else if (_sentence == nullptr && _phase != Phase::Hiding && Sentence() != nullptr) {
        // Brought in before the sentence reached the record: start over with it.
        StartSentence();
    } else if (_screenTapped) {
        _screenTapped = false;
        // With three clauses the first two taps lead to index 1 and 2; the third gives 3, which is
        // past the end, and starts the fade.
        ++_dialogueIndex;
        if (_sentence != nullptr && _dialogueIndex < static_cast<int>(_sentence->size())) {
            _phase = Phase::Line;
            _phaseTime = 0.0f;
            AnimationEvent_UpdateText();
            AnimateCharacters();
        } else {
            _phase = Phase::Hiding;
            _phaseTime = 0.0f;
        }
    } else {
        _phaseTime += dt;
        _motionTime += dt;
        if (_phase == Phase::Hiding && _phaseTime >= kHideSeconds) {
            // The end of the fade: the animation's hide-done event.
            _phase = Phase::Hidden;
            // The phase is already Hidden when the handlers run. If one of them leads to OnEnable,
            // that only sets the start flag, so the next speech begins on the following Step.
            OnFadedOut.Raise();
        }
    }

    // A popup that comes up while the advisor speaks goes first: the advisor steps aside
    // until the tutorial shows its sentence again.
    const bool wanted = Sentence() != nullptr || _phase == Phase::Hiding;
    // Stepping aside only switches the root off: the line and the clocks carry on, so the advisor
    // comes back at the same line. A fade that has begun runs to its end even when the record no
    // longer has a sentence.
    _root->active = _phase != Phase::Hidden && wanted;
    const float shown = Visibility();
    _root->alpha = shown;
    _advisor->pose.time = _motionTime;
    // The advisor rises into place: its top goes from 660 when invisible to 630 at half and 600
    // when fully shown. This replaces the height set in Layout.
    const float slide = (1.0f - shown) * 60.0f;
    _advisor->anchoredPosition.y = kAdvisorTop + slide;
    _bubble->scale = {0.85f + 0.15f * shown, 0.85f + 0.15f * shown};
    if (_phase == Phase::Line) {
        // A new line pops in.
        const float pop = Smooth(_phaseTime / kLineSeconds);
        _text->alpha = pop;
    } else {
        // The first line comes in with the whole bubble and the last one leaves with it, so
        // neither needs a fade of its own.
        _text->alpha = 1.0f;
    }
    _hint->active = TakesTap();
    for (ArtImage* jelly : _jellies) {
        if (jelly->active) {
            const float phase = _motionTime * 5.0f + static_cast<float>(jelly->level);
            // The absolute sine gives one hop every pi / 5, about 0.63 seconds. On the ground the
            // squash is 0.12; at the top it is -0.08, a slight stretch.
            const float hop = std::abs(std::sin(phase));
            jelly->jellyPose.lift = 0.3f * hop;
            jelly->jellyPose.squash = 0.2f * (1.0f - hop) - 0.08f;
            jelly->jellyPose.wobble = phase;
        }
    }
}

void UIAdvisorOverlay::AnimationEvent_UpdateText() {
    // Without a current clause the bubble is emptied, so no earlier line stays in it.
    if (_sentence == nullptr || _dialogueIndex < 0 ||
        _dialogueIndex >= static_cast<int>(_sentence->size())) {
        _line.clear();
        _text->SetText(_line);
        return;
    }
    _line = WrapLine((*_sentence)[static_cast<size_t>(_dialogueIndex)].Sentences, kBubbleLineWidth);
    _text->SetText(_line);
}

void UIAdvisorOverlay::AnimateCharacters() {
    _motion = TutorialMonologue::AdvisorMotion::Idle;
    if (_sentence != nullptr && _dialogueIndex >= 0 &&
        _dialogueIndex < static_cast<int>(_sentence->size())) {
        _motion = (*_sentence)[static_cast<size_t>(_dialogueIndex)].Motion;
    }
    _advisor->pose.motion = ArtMotion(_motion);
    // Starts the motion from its beginning for each line, even when two lines in a row share the
    // same one.
    _motionTime = 0.0f;
    // The Jellies come along only for the cute lines.
    const bool cute = _motion == TutorialMonologue::AdvisorMotion::Cute;
    for (ArtImage* jelly : _jellies) {
        jelly->active = cute;
    }
}

// Fills each line greedily: at width 10, "one two three" becomes "one two" and "three", since
// adding the last word would need 13. Width is counted in bytes, so a character of several bytes
// counts more than once. A word longer than the width is kept whole on a line of its own.
std::string UIAdvisorOverlay::WrapLine(const std::string& text, size_t width) {
    if (width == 0 || text.size() <= width) {
        return text;
    }
    std::string out;
    size_t lineLength = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        // Skips the space just found; after the last word this lands past the end and stops the
        // loop.
        start = end + 1;
    }
    return out;
}

}  // namespace VorlApp
