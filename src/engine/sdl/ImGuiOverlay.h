#pragma once

#include "engine/sdl/Window.h"

namespace engine::sdl {

// Dear ImGui drawn over the window's frame, for development panels. It takes the window's
// events while it is shown (the pointer and the keys it wants do not reach the game) and draws
// into the frame after the game, so screenshots show it. Nothing is written to disk (no ini
// file). One overlay per window, made after the window opened and gone before it closes.
//
// A frame: NewFrame, the panel's ImGui calls, Render (between Window::Draw and EndFrame).
class ImGuiOverlay {
public:
    explicit ImGuiOverlay(Window& window);
    ~ImGuiOverlay();
    ImGuiOverlay(const ImGuiOverlay&) = delete;
    ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

    // False, with the reason logged once, when ImGui could not start on this window.
    bool IsReady() const { return _ready; }

    // Whether the overlay takes the window's pointer and keys at all (a hidden panel takes
    // none).
    void SetShown(bool shown) { _shown = shown; }
    bool IsShown() const { return _shown; }

    void NewFrame();
    void Render();

private:
    // The window's event hook: true when the event is the overlay's.
    bool OnEvent(const SDL_Event& event);

    Window& _window;
    bool _ready = false;
    bool _shown = false;
    bool _inFrame = false;
};

}  // namespace engine::sdl
