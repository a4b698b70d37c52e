#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ScreenDensity.h"
#include "engine/ui/Geometry.h"

namespace engine::web {

// The page the game runs in: its canvas sized to the window at the display's density, the
// browser's mouse, touch, wheel and key events turned into the engine's notifications, the
// page's visibility as pause and resume, its closing as quit, and the frames on the browser's
// animation frames.
class WebPage : public ScreenDensity {
public:
    WebPage() = default;
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // Listens to the events of the canvas found by `canvasSelector` (and the window's, for
    // drags that leave it).
    void Open(const std::string& canvasSelector);

    // The canvas's size in pixels, matched to its size on the page this frame.
    ui::Vec2 OutputSize();
    // CSS pixels are 1/96 inch; the display has devicePixelRatio pixels per CSS pixel.
    std::optional<float> DotsPerInch() const override;
    // Opens an address in a new tab of the player's browser.
    static void OpenUrl(const std::string& url);
    // Seconds of the page's monotonic clock.
    static double NowSeconds();
    // The value of the page address's query parameter `name`, if present.
    static std::optional<std::string> QueryParameter(std::string_view name);

    // Calls `frame` on every animation frame of the browser from now on (never returns).
    void RunFrames(std::function<void()> frame);
    void StopFrames();

    // Notifications. Pointer positions are in canvas pixels; the mouse is pointer 0, each finger
    // gets its own id from 1 on.
    std::function<void(int pointerId, ui::Vec2 pixels)> onPointerDown;
    std::function<void(int pointerId, ui::Vec2 pixels)> onPointerMove;
    std::function<void(int pointerId, ui::Vec2 pixels)> onPointerUp;
    std::function<void(int pointerId)> onPointerLeave;
    // Wheel turns in notches (y > 0 away from the player), with the mouse where it is.
    std::function<void(int pointerId, ui::Vec2 pixels, ui::Vec2 notches)> onWheel;
    // The key's name as the browser spells it ("Escape", "F1").
    std::function<void(std::string_view key)> onKey;
    // The page hidden (another tab, minimised, the phone locked) or shown again.
    std::function<void(bool paused)> onPause;
    // The page is being closed or reloaded: the last moment to save.
    std::function<void()> onQuit;
    // Any press or key: the browser lets sound start only after one.
    std::function<void()> onGesture;

    // For the event callbacks.
    ui::Vec2 ToCanvas(double clientX, double clientY) const;
    int FingerId(long identifier, bool create);
    void ForgetFinger(long identifier);
    bool mouseDown = false;

private:
    std::string _selector;
    ui::Vec2 _size{0, 0};
    double _left = 0.0;
    double _top = 0.0;
    double _scale = 1.0;
    std::map<long, int> _fingers;
    std::function<void()> _frame;
};

}  // namespace engine::web
