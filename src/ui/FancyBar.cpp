/*
 * Shows a progress from 0 to 1 as three overlapping layers and animates changes of it. SetValue
 * only stores the target; Update moves _lerpValue towards it, and the distance between the two is
 * what the Grow layer shows on a rise and the Cutaway layer on a fall. SetValueImmediate moves
 * both at once and skips the animation. The setters return false and leave the attached text alone
 * when the target is unchanged. Segment dividers are clones of a template, kept in a container of
 * their own and independent of the value.
 */
#include "ui/FancyBar.h"

#include <algorithm>
#include <cmath>

#include "app/GameEvent.h"
#include "ui/FancyText.h"

namespace VorlApp {

using engine::Color;
using engine::ui::Image;
using engine::ui::Node;

namespace {

Image* Layer(Node& bar, const char* name, Color color) {
    auto* layer = bar.CreateChild<Image>(name, color);
    layer->raycastTarget = false;
    layer->pivot = {0.0f, 0.0f};
    layer->sizeDelta = {0.0f, 0.0f};
    return layer;
}

// Returns the target itself once it is within one step, so the value neither overshoots nor swings
// around it: from 0.25 towards 0.3 with a step of 0.1 gives exactly 0.3.
float MoveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) {
        return to;
    }
    return from + (to > from ? maxStep : -maxStep);
}

}  // namespace

FancyBar::FancyBar(std::string name)
    : Image(std::move(name), Color::FromHex(0x2A2050FF)),
      _dividerTemplate(std::make_unique<Image>("SegmentDivider", Color::FromHex(0x1B1030FF))),
      _eventConnector(std::make_unique<VorlLib::EventConnector>()) {
    raycastTarget = false;
    // All three layers start at the same edge, so the order matters: Fill has to lie over the
    // other two, which then show only where they reach past it.
    _cutaway = Layer(*this, "Cutaway", Color::FromHex(0xFF6B5CFF));
    _grow = Layer(*this, "Grow", Color::FromHex(0xB9F5A6FF));
    _fill = Layer(*this, "Fill", Color::FromHex(0x4CC95FFF));
    _segmentContainer = CreateChild<Node>("Segments");
    _segmentContainer->SetStretch();
    _dividerTemplate->raycastTarget = false;
    PlaceLayers(0.0f, 0.0f, 0.0f);
}

FancyBar::~FancyBar() = default;

// The layer pointers copied here still point at the source's children until RemapAfterClone swaps
// them for the clone's own. The divider template and the event connector are owned, so the copy
// gets its own of each.
FancyBar::FancyBar(const FancyBar& other)
    : Image(other),
      IsVertical(other.IsVertical),
      cutawaySpeed(other.cutawaySpeed),
      growSpeed(other.growSpeed),
      segmentDividerThickness(other.segmentDividerThickness),
      barFullEvent(other.barFullEvent),
      _cutaway(other._cutaway),
      _grow(other._grow),
      _fill(other._fill),
      _segmentContainer(other._segmentContainer),
      _dividerTemplate(
          std::unique_ptr<Image>(static_cast<Image*>(other._dividerTemplate->Clone().release()))),
      _eventConnector(std::make_unique<VorlLib::EventConnector>()),
      _shown(other._shown),
      _value(other._value),
      _lerpValue(other._lerpValue),
      _barFullEventSent(other._barFullEventSent),
      _numSegments(other._numSegments),
      _text(other._text),
      _textFormat(other._textFormat),
      _textRounding(other._textRounding),
      _textDecimalPlaces(other._textDecimalPlaces) {}

std::unique_ptr<Node> FancyBar::CloneSelf() const {
    return std::unique_ptr<Node>(new FancyBar(*this));
}

void FancyBar::RemapAfterClone(const engine::ui::CloneMap& map) {
    Image::RemapAfterClone(map);
    _cutaway = Remapped(_cutaway, map);
    _grow = Remapped(_grow, map);
    _fill = Remapped(_fill, map);
    _segmentContainer = Remapped(_segmentContainer, map);
    // The text is held by reference rather than owned, and a bar without one has nothing to remap.
    if (Node* text = _text.Get()) {
        _text = engine::ui::NodeRef(Remapped(text, map));
    }
}

// Each setter passes through here, so a stored value is always a number from 0 to 1. NaN goes
// first, because clamp would let it through and it never equals itself, which would make each call
// look like a change.
float FancyBar::Sanitize(float progress) {
    // 0 / 0 of an empty pair is an empty bar, not a bar that never settles.
    if (std::isnan(progress)) {
        return 0.0f;
    }
    return std::clamp(progress, 0.0f, 1.0f);
}

// A y of 0 needs no check: 5 / 0 is infinity, which Sanitize clamps to a full bar.
float FancyBar::Ratio(float x, float y) {
    return x / y;
}

// The cast holds because AttachText, which accepts nothing but a FancyText, is where the reference
// comes from.
FancyText* FancyBar::AttachedText() const {
    return static_cast<FancyText*>(_text.Get());
}

void FancyBar::AttachText(FancyText* text, NumberFormat format, Rounding rounding,
                          int decimalPlaces) {
    _text = engine::ui::NodeRef(text);
    _textFormat = format;
    _textRounding = rounding;
    _textDecimalPlaces = decimalPlaces;
}

bool FancyBar::SetValue(float progress, bool updateText) {
    progress = Sanitize(progress);
    // Compared after clamping, so 1.5 following 1 is no change.
    if (progress == _value) {
        return false;
    }
    _value = progress;
    if (FancyText* text = AttachedText(); updateText && text != nullptr) {
        text->SetNumber(progress, _textFormat, _textRounding, _textDecimalPlaces);
    }
    return true;
}

bool FancyBar::SetValue(float x, float y, bool updateText) {
    // The text is held back here so that it is written once, as the pair, and not first as a bare
    // ratio. The ratio alone decides what counts as a change: 1 / 2 and 2 / 4 are both 0.5.
    if (!SetValue(Ratio(x, y), false)) {
        return false;
    }
    if (FancyText* text = AttachedText(); updateText && text != nullptr) {
        text->SetProgressNumbers(x, y, _textFormat, _textRounding, _textDecimalPlaces);
    }
    return true;
}

bool FancyBar::SetValueImmediate(float progress, bool updateText) {
    progress = Sanitize(progress);
    if (progress == _value) {
        return false;
    }
    _value = progress;
    // With no distance left to the target, the next Update has nothing to animate.
    _lerpValue = progress;
    PlaceLayers(progress, progress, progress);
    if (FancyText* text = AttachedText(); updateText && text != nullptr) {
        text->SetNumber(progress, _textFormat, _textRounding, _textDecimalPlaces);
    }
    return true;
}

bool FancyBar::SetValueImmediate(float x, float y, bool updateText) {
    if (!SetValueImmediate(Ratio(x, y), false)) {
        return false;
    }
    if (FancyText* text = AttachedText(); updateText && text != nullptr) {
        text->SetProgressNumbers(x, y, _textFormat, _textRounding, _textDecimalPlaces);
    }
    return true;
}

void FancyBar::Update(float unscaledDeltaSeconds) {
    // Written as a negation so that NaN is caught as well as a negative number. The setters store
    // neither, so this holds only before the first value.
    if (!(_value >= 0.0f)) {
        // Never set: the bar stays empty, laid along its current direction.
        PlaceLayers(_shown.fill, _shown.cutaway, _shown.grow);
        return;
    }
    // Speeds are shares of the bar per second: at 0.5, a rise from 0.2 to 0.6 takes 0.8 seconds. A
    // speed of 0 or less jumps to the target.
    const float speed = _lerpValue < _value ? growSpeed : cutawaySpeed;
    if (speed > 0.0f) {
        _lerpValue = MoveTowards(_lerpValue, _value, speed * std::max(0.0f, unscaledDeltaSeconds));
    } else {
        _lerpValue = _value;
    }

    // Judged by the animated value, so the event goes out when the bar is seen to be full, not
    // when the target is set. It is sent once and can be sent again only after the bar has dropped
    // below 1.
    if (_lerpValue >= 1.0f) {
        if (barFullEvent != nullptr && !_barFullEventSent) {
            // Set before sending, so a receiver that updates this bar again does not trigger a
            // second event.
            _barFullEventSent = true;
            _eventConnector->SendEvent(*barFullEvent);
        }
    } else {
        _barFullEventSent = false;
    }

    const float d = _lerpValue - _value;
    // On the rising branch, 0.4 moving to 0.6 puts the fill at 0.4 and Grow at 0.6. On the falling
    // one, 0.6 moving to 0.4 puts the fill at 0.4 at once while Cutaway shrinks from 0.6.
    if (d < kFallingThreshold) {
        PlaceLayers(_lerpValue, _lerpValue, _value);
    } else if (d > kFallingThreshold) {
        PlaceLayers(_value, _lerpValue, _value);
    } else {
        PlaceLayers(_value, _value, _value);
    }
}

void FancyBar::PlaceLayer(Node& layer, float fraction) const {
    if (IsVertical) {
        // Canvas y grows downward: a bar that fills upwards grows from its bottom edge.
        layer.anchorMin = {0.0f, 1.0f - fraction};
        layer.anchorMax = {1.0f, 1.0f};
    } else {
        layer.anchorMin = {0.0f, 0.0f};
        layer.anchorMax = {fraction, 1.0f};
    }
    // With no size or offset of its own, the layer's extent comes from its anchors alone and
    // follows the bar when it is resized.
    layer.pivot = {0.0f, 0.0f};
    layer.anchoredPosition = {0.0f, 0.0f};
    layer.sizeDelta = {0.0f, 0.0f};
}

void FancyBar::PlaceLayers(float fill, float cutaway, float grow) {
    // Remembered so that Update can lay out a bar without a value again after IsVertical has
    // changed.
    _shown = {fill, cutaway, grow};
    PlaceLayer(*_fill, fill);
    PlaceLayer(*_cutaway, cutaway);
    PlaceLayer(*_grow, grow);
}

void FancyBar::PlaceDivider(Node& divider, float fraction) const {
    // Anchored at its share of the length, so the dividers stay in place when the bar resizes.
    if (IsVertical) {
        divider.anchorMin = {0.0f, 1.0f - fraction};
        divider.anchorMax = {1.0f, 1.0f - fraction};
        divider.sizeDelta = {0.0f, segmentDividerThickness};
    } else {
        divider.anchorMin = {fraction, 0.0f};
        divider.anchorMax = {fraction, 1.0f};
        divider.sizeDelta = {segmentDividerThickness, 0.0f};
    }
    divider.pivot = {0.5f, 0.5f};
    divider.anchoredPosition = {0.0f, 0.0f};
}

// n segments need n - 1 dividers: 4 segments put them at 0.25, 0.5 and 0.75. Direction and
// thickness are read only when the count changes, so they have to be set before this call.
void FancyBar::SetNumberOfSegments(int n) {
    n = std::min(n, kMaxSegments);
    if (n == _numSegments) {
        return;
    }
    _numSegments = std::max(n, 0);
    const int dividers = std::max(0, _numSegments - 1);
    int k = 1;
    // Existing dividers are moved and reused, and surplus ones are switched off rather than
    // removed, so a later increase can use them again.
    for (const auto& child : _segmentContainer->Children()) {
        if (k <= dividers) {
            // Reached only with at least one divider, so n is 2 or more and the division is sound
            // even though n itself may have come in as 0 or negative.
            PlaceDivider(*child, static_cast<float>(k) / static_cast<float>(n));
            child->active = true;
        } else {
            child->active = false;
        }
        ++k;
    }
    // k carries on from the loop above, so only the shortfall is cloned: going from 3 to 5
    // segments for the first time adds two dividers.
    for (; k <= dividers; ++k) {
        std::unique_ptr<Node> divider = _dividerTemplate->Clone();
        divider->name = "SegmentDivider";
        divider->active = true;
        PlaceDivider(*divider, static_cast<float>(k) / static_cast<float>(n));
        _segmentContainer->AddChild(std::move(divider));
    }
}

}  // namespace VorlApp
