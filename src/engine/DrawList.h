#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/ColorGradient.h"
#include "engine/RenderTarget.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

// What one draw command draws.
enum class DrawKind {
    FillRect,        // `rect`, `cornerRadius`, `color` or `gradient`
    OutlineRect,     // `rect`, `cornerRadius`, `thickness`, `color`
    FillEllipse,     // the ellipse inside `rect`, `color`
    OutlineEllipse,  // `rect`, `thickness`, `color`
    Line,            // from `points[0]` to `points[1]`, `thickness`, `color`
    Polygon,         // `points`, filled as a fan from the first point, `color`
    Sprite,          // the image named `name` stretched over `rect`, tinted by `color`
    Text,            // `text` in box `rect`, see the text fields
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// How a text is drawn in its box.
struct TextStyle {
    float fontSize = 24.0f;
    FontWeight weight = FontWeight::Regular;
    Color color = Color::White();
    // Multiplied with `color` over the text's own box, top to bottom.
    std::optional<ColorGradient> gradient;
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    // When set, the font size is the largest whole size between the two that
    // makes the text fit the box, and `fontSize` is ignored.
    bool autoSize = false;
    float minSize = 10.0f;
    float maxSize = 72.0f;
};

// One thing to draw, in window pixels. A plain record so that tests can look
// at exactly what a frame draws.
struct DrawCommand {
    DrawKind kind = DrawKind::FillRect;
    int layer = 0;
    ui::Rect rect;
    Color color = Color::White();
    std::optional<ColorGradient> gradient;
    float cornerRadius = 0.0f;
    float thickness = 1.0f;
    std::vector<ui::Vec2> points;
    std::string name;
    // Texts: the final font size (auto size already resolved).
    std::string text;
    float fontSize = 0.0f;
    FontWeight weight = FontWeight::Regular;
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    // Only what falls inside `clip` is drawn when `clipped` is set.
    bool clipped = false;
    ui::Rect clip;
    // Drawn into the render target of this name first (empty: straight onto the screen), at
    // `renderScale` texels per pixel, and shown stretched over `renderArea`.
    std::string renderTarget;
    float renderScale = 1.0f;
    ui::Rect renderArea;
};

// The list of everything one frame draws, filled by the scenes and the UI and
// then handed to the backend, which draws it sorted by layer (commands of one
// layer in the order they were added). Each command carries the clip
// rectangle that was in force when it was added, so sorting never loses it.
class DrawList {
public:
    DrawList();

    // Forgets every command, the clip stack and the current layer (back to 0).
    void Clear();

    // Layer of the commands added from now on; higher layers draw on top.
    void SetLayer(int layer) { _layer = layer; }
    int Layer() const { return _layer; }

    // Clips what follows to `rect`, intersected with the clip in force.
    void PushClip(const ui::Rect& rect);
    // Returns to the previous clip. A pop with nothing pushed is refused with
    // a warning, so one faulty drawer cannot unclip the rest of the frame.
    void PopClip();
    int ClipDepth() const { return static_cast<int>(_clips.size()); }

    // What follows is drawn into `target` over `area` (window pixels); targets do not nest (the
    // inner one is refused with a warning and its commands go to the outer one).
    void PushRenderTarget(const RenderTarget& target, const ui::Rect& area);
    void PopRenderTarget();

    void FillRect(const ui::Rect& rect, Color color, float cornerRadius = 0.0f);
    void FillRect(const ui::Rect& rect, const ColorGradient& gradient, float cornerRadius = 0.0f);
    void OutlineRect(const ui::Rect& rect, Color color, float thickness, float cornerRadius = 0.0f);
    void FillEllipse(const ui::Rect& rect, Color color);
    void FillCircle(ui::Vec2 center, float radius, Color color);
    // The part of the disc of `radius` round `center` that the disc of `biteRadius` round
    // `bite` leaves (a crescent moon), as the circles that fit in it, each touching both
    // outlines: it keeps their soft edge and covers nothing of its bite. The bite must hold
    // `center` (nothing is drawn otherwise, nor when it covers the whole disc).
    void FillCrescent(ui::Vec2 center, float radius, ui::Vec2 bite, float biteRadius, Color color);
    void OutlineEllipse(const ui::Rect& rect, Color color, float thickness);
    void Line(ui::Vec2 from, ui::Vec2 to, Color color, float thickness = 1.0f);
    // Filled as a fan from the first point: any polygon that every point of
    // it can see from the first point (convex shapes, pies) comes out right.
    void FillPolygon(std::vector<ui::Vec2> points, Color color);
    void Sprite(std::string name, const ui::Rect& rect, Color tint = Color::White());
    void Text(std::string text, const ui::Rect& box, const TextStyle& style);

    // The measurer that auto-sized texts are fitted with; without one the
    // list uses a fixed-advance measurer. Not owned; must outlive its use.
    void SetTextMeasurer(const TextMeasurer* measurer) { _measurer = measurer; }
    const TextMeasurer& Measurer() const;

    // In the order they were added.
    const std::vector<DrawCommand>& Commands() const { return _commands; }
    // In drawing order: by layer, then in the order they were added.
    std::vector<const DrawCommand*> Sorted() const;

private:
    // Stamps layer and clip on the command; drops it when the clip is empty.
    void Add(DrawCommand command);

    std::vector<DrawCommand> _commands;
    std::vector<ui::Rect> _clips;
    struct TargetSection {
        RenderTarget target;
        ui::Rect area;
    };
    std::vector<std::optional<TargetSection>> _targets;
    int _layer = 0;
    const TextMeasurer* _measurer = nullptr;
    FixedAdvanceTextMeasurer _fallbackMeasurer;
};

// For the backends, which draw a render target's commands into the target's own texture.
// The command as it is drawn into a render target that covers `area` at `scale` texels per
// pixel: every position, size and stroke moved and scaled with it.
DrawCommand IntoTarget(const DrawCommand& c, const ui::Rect& area, float scale);
// Whether two commands go into the same render target (or both straight to the window).
bool SameTarget(const DrawCommand& a, const DrawCommand& b);

}  // namespace engine
