#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/DrawList.h"
#include "engine/ScreenDensity.h"
#include "engine/sdl/DrawListRenderer.h"
#include "engine/ui/Geometry.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Brume";
    // Window size in screen points; the drawable may have more pixels on a
    // high-density display.
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // Hold the 60 Hz budget when vertical sync does not; off, frames are drawn as fast as the
    // machine can (screenshots).
    bool paced = true;
    // For tests and screenshots under a virtual display.
    bool hidden = false;
    // Draw each frame into a texture of the window's own and copy it onto the screen. A hidden
    // window on a virtual display may have no back buffer to read a screenshot from; shown,
    // the frame goes straight to the screen and saves a full-screen pass.
    bool frameTexture = false;
    Color clearColor = Color::FromHex(0x1B1F2AFF);
};

// The desktop window: SDL set-up, the renderer, the frame's render target,
// input and window events turned into the engine's notifications, frame
// pacing at 60 frames per second (unless asked not to), and screenshots.
//
// A frame: PumpEvents, BeginFrame, Draw (any number of lists), optionally
// SaveScreenshot, EndFrame.
class Window : public ScreenDensity {
public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False, with the reason logged, when SDL, the window or the renderer
    // cannot be made.
    bool Open(const WindowOptions& options = {});
    void Close();
    bool IsOpen() const;
    // The pictures a paced window shows per second (the game's frames follow the real clock
    // whatever this is). A rate outside 1..1000 is refused with one log line.
    void SetTargetFrameRate(int framesPerSecond);
    // The screen saver stays off while the window is open (a game is watched, not typed in).
    void KeepScreenOn();
    // Opens a web address in the desktop's browser; false (and one log line) when it cannot.
    static bool OpenUrl(const std::string& url);

    // Handles every pending event and calls the callbacks below.
    void PumpEvents();
    bool QuitRequested() const;
    // Ends the main loop as a closed window would (onQuit is not called).
    void RequestQuit();

    // The drawable size in pixels (what the canvases are scaled to).
    ui::Vec2 OutputSize() const;
    // The density of the display the window is on, in drawable pixels per inch; none when SDL
    // cannot tell (a virtual display) or reports a value no display has.
    std::optional<float> DotsPerInch() const override;
    // Wheel turns in notches (y > 0 away from the player, x > 0 to the right), with the mouse
    // pointer (0) where it is.
    std::function<void(int pointerId, ui::Vec2 pixels, ui::Vec2 notches)> onWheel;

    void BeginFrame();
    void Draw(const DrawList& list);
    // Writes what this frame drew so far to a PNG file (call before
    // EndFrame). False, with the reason logged, when it fails.
    bool SaveScreenshot(const std::filesystem::path& file);
    // Shows the frame and, when paced, waits out the rest of the 60 Hz budget
    // when the display's vertical sync does not already hold the pace.
    void EndFrame();
    // Clears the window, draws one small rectangle and one small image and shows it: the base
    // line the game's memory and frame figures are set against, the driver's cost of drawing
    // anything at all included.
    void PresentBaseline();
    // Real seconds between the last two EndFrame calls (0 before the
    // second), for the frame clock.
    double LastFrameSeconds() const;

    DrawListRenderer& Renderer();
    const TextMeasurer& Measurer() const;

    // Notifications. Pointer positions are in drawable pixels; the mouse is
    // pointer 0, each finger gets its own id from 1 on.
    std::function<void()> onQuit;
    std::function<void(bool focused)> onFocus;
    std::function<void(bool paused)> onPause;
    std::function<void(ui::Vec2 pixels)> onResize;
    std::function<void(int pointerId, ui::Vec2 pixels)> onPointerDown;
    std::function<void(int pointerId, ui::Vec2 pixels)> onPointerMove;
    std::function<void(int pointerId, ui::Vec2 pixels)> onPointerUp;
    std::function<void(int pointerId)> onPointerLeave;
    // The key's name as SDL spells it ("Escape", "F1", "Space", "A").
    std::function<void(std::string_view key)> onKey;
    // Sees every event first; an event it returns true for is not turned into the notifications
    // above (an overlay that took the pointer). Quit and window events always go on.
    std::function<bool(const SDL_Event& event)> onSdlEvent;

    // The window's SDL objects, for an overlay that draws with SDL itself; null while closed.
    SDL_Window* NativeWindow() const;
    SDL_Renderer* NativeRenderer() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::sdl
