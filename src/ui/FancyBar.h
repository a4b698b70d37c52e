#pragma once

#include <limits>
#include <memory>
#include <string>

#include "app/EventConnector.h"
#include "balancing/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/NodeRef.h"

namespace VorlApp {

class FancyText;
class GameEvent;

// The game's animated progress bar. The node itself is the track; over it lie three layers from
// the bar's start: `cutaway`, `grow` and `fill`. A rising bar shows its target at once in the
// grow layer while the fill catches up; a falling bar drops its fill at once while the cutaway
// shrinks behind it. Optional dividers cut the bar into equal segments, and `barFullEvent` is
// sent each time the shown value arrives at full.
class FancyBar : public engine::ui::Image {
public:
    static constexpr int kMaxSegments = 100;
    // Below this difference between shown and target value the bar counts as rising or settled.
    static constexpr float kFallingThreshold = 0.01f;

    explicit FancyBar(std::string name = {});
    ~FancyBar() override;

    // --- settings --------------------------------------------------------------
    // Fills upwards instead of to the right.
    bool IsVertical = false;
    // Fractions of the bar per second while the shown value falls or rises; 0 or less jumps.
    float cutawaySpeed = 1.0f;
    float growSpeed = 1.0f;
    // Width of a segment divider (height when vertical), in canvas units.
    float segmentDividerThickness = 2.0f;
    // Sent through the bar's event connector when the shown value reaches full; optional.
    GameEvent* barFullEvent = nullptr;

    // --- parts -------------------------------------------------------------------
    engine::ui::Image* Fill() const { return _fill; }
    engine::ui::Image* Cutaway() const { return _cutaway; }
    engine::ui::Image* Grow() const { return _grow; }
    // The dividers' parent; its width (height when vertical) is the bar's length.
    engine::ui::Node* SegmentContainer() const { return _segmentContainer; }
    // Copied to make the dividers; change its look before the first SetNumberOfSegments.
    engine::ui::Image& DividerTemplate() { return *_dividerTemplate; }
    VorlLib::EventConnector& Connector() { return *_eventConnector; }

    // --- values ------------------------------------------------------------------
    // Animates towards `progress` (clamped to [0, 1]). False, and nothing changes, when it is
    // the target already; with `updateText` an attached text shows the new target.
    bool SetValue(float progress, bool updateText = true);
    // Animates towards x / y; the attached text shows the pair.
    bool SetValue(float x, float y, bool updateText = true);
    // As SetValue, but the bar shows the value at once.
    bool SetValueImmediate(float progress, bool updateText = true);
    bool SetValueImmediate(float x, float y, bool updateText = true);
    // The target; negative infinity until the first set.
    float Value() const { return _value; }
    // The value shown now.
    float GetLerpValue() const { return _lerpValue; }

    // Value updates then write to `text` with these settings: a single value as a number, a
    // pair as progress numbers.
    void AttachText(FancyText* text, NumberFormat format, Rounding rounding, int decimalPlaces);

    // Cuts the bar into `n` equal segments (at most kMaxSegments) with n - 1 dividers.
    void SetNumberOfSegments(int n);
    int NumberOfSegments() const { return _numSegments; }

    void Show(bool show) { alpha = show ? 1.0f : 0.0f; }
    void Hide() { Show(false); }

    // One frame with `unscaledDeltaSeconds` of real time (bars move while the battle is paused).
    void Update(float unscaledDeltaSeconds);

protected:
    FancyBar(const FancyBar& other);
    std::unique_ptr<engine::ui::Node> CloneSelf() const override;
    void RemapAfterClone(const engine::ui::CloneMap& map) override;

private:
    static float Sanitize(float progress);
    static float Ratio(float x, float y);
    // Covers the bar from its start to `fraction`.
    void PlaceLayer(engine::ui::Node& layer, float fraction) const;
    void PlaceLayers(float fill, float cutaway, float grow);
    // A divider at `fraction` of the bar's length, centred on that point.
    void PlaceDivider(engine::ui::Node& divider, float fraction) const;
    FancyText* AttachedText() const;

    engine::ui::Image* _cutaway = nullptr;
    engine::ui::Image* _grow = nullptr;
    engine::ui::Image* _fill = nullptr;
    engine::ui::Node* _segmentContainer = nullptr;
    std::unique_ptr<engine::ui::Image> _dividerTemplate;
    std::unique_ptr<VorlLib::EventConnector> _eventConnector;

    struct Shown {
        float fill = 0.0f;
        float cutaway = 0.0f;
        float grow = 0.0f;
    };
    Shown _shown;
    float _value = -std::numeric_limits<float>::infinity();
    float _lerpValue = 0.0f;
    bool _barFullEventSent = false;
    int _numSegments = 0;

    engine::ui::NodeRef _text;
    NumberFormat _textFormat = NumberFormat::Number;
    Rounding _textRounding = Rounding::None;
    int _textDecimalPlaces = 0;
};

}  // namespace VorlApp
