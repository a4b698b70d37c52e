#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Event.h"
#include "balancing/TutorialBalancing.h"
#include "engine/Component.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
class Image;
}  // namespace engine::ui

namespace VorlApp {

class AdvisorImage;
class ArtImage;
class FancyText;
class GameData;

// The tutorial advisor on the screen: the advisor character with a speech bubble that shows the
// tutorial's sentence one clause at a time, each clause with its motion. A tap anywhere goes on
// to the next line once the line has come in; after the last line the advisor fades out and
// says so through `OnFadedOut` (the overlay switcher then hides it and tells the tutorials).
// While it speaks it dims the game and takes every touch, so nothing behind it is pressed.
//
// The overlay switcher activates its object when a sentence is wanted; every activation starts
// at the first line.
class UIAdvisorOverlay : public engine::Component {
public:
    // Over the pages and the popups (the advisor never speaks while a popup is open), under
    // the tutorial pointer and the bonus video.
    static constexpr int kSortOrder = 14;
    // How long the advisor takes to come in, to change lines and to fade out (real seconds).
    static constexpr float kShowSeconds = 0.35f;
    static constexpr float kLineSeconds = 0.25f;
    static constexpr float kHideSeconds = 0.3f;
    // Jellies that join the advisor for the cute lines.
    static constexpr int kJellies = 2;

    enum class Phase { Hidden, Showing, Line, Hiding };

    // `gameData` none: the shared GameData::Instance().
    explicit UIAdvisorOverlay(GameData* gameData = nullptr);
    ~UIAdvisorOverlay() override;

    // Raised once the advisor has faded out after its last line.
    Event OnFadedOut;

    // A tap on the screen; it counts only once the line on screen has fully come in.
    void OnScreenTapped();
    // Whether a tap now would count.
    bool TakesTap() const;

    void Update(const engine::FrameClock& clock) override;
    // One frame of `unscaledDeltaSeconds` (the advisor speaks while the battle stands still).
    void Step(float unscaledDeltaSeconds);

    engine::ui::Canvas& Canvas() { return *_canvas; }
    Phase GetPhase() const { return _phase; }
    int DialogueIndex() const { return _dialogueIndex; }
    // The line in the bubble (already broken into lines for the bubble).
    const std::string& Line() const { return _line; }
    TutorialMonologue::AdvisorMotion Motion() const { return _motion; }
    // 0 gone, 1 fully shown.
    float Visibility() const;

    // Breaks a line into lines of at most `width` characters at its spaces.
    static std::string WrapLine(const std::string& text, size_t width);

protected:
    void OnEnable() override;

private:
    void Build();
    const std::vector<TutorialMonologue::Clause>* Sentence() const;
    // What the animation's text event does: the bubble shows the current clause.
    void AnimationEvent_UpdateText();
    void AnimateCharacters();
    // The advisor begins the sentence on the record from its first line.
    void StartSentence();
    void Layout();

    GameData* _gameData = nullptr;
    std::unique_ptr<engine::ui::Canvas> _canvas;
    engine::ui::Image* _root = nullptr;
    engine::ui::Image* _bubble = nullptr;
    FancyText* _text = nullptr;
    FancyText* _hint = nullptr;
    AdvisorImage* _advisor = nullptr;
    ArtImage* _jellies[kJellies] = {};
    // The sentence this showing speaks, kept from its first frame.
    const std::vector<TutorialMonologue::Clause>* _sentence = nullptr;
    bool _initialize = true;
    int _dialogueIndex = 0;
    bool _screenTapped = false;
    Phase _phase = Phase::Hidden;
    float _phaseTime = 0.0f;
    float _motionTime = 0.0f;
    std::string _line;
    TutorialMonologue::AdvisorMotion _motion = TutorialMonologue::AdvisorMotion::Idle;
};

}  // namespace VorlApp
