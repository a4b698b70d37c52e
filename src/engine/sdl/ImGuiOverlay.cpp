#include "engine/sdl/ImGuiOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include "engine/Log.h"

namespace engine::sdl {

ImGuiOverlay::ImGuiOverlay(Window& window) : _window(window) {
    if (!window.IsOpen()) {
        LogError("ImGuiOverlay > the window is not open; the development panel is not shown.");
        return;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The panel's layout is not kept between runs: no file beside the game.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForSDLRenderer(window.NativeWindow()) ||
        !ImGui_ImplSDLRenderer_Init(window.NativeRenderer())) {
        LogError(
            "ImGuiOverlay > ImGui could not start on this window; the development panel is "
            "not shown.");
        ImGui::DestroyContext();
        return;
    }
    _ready = true;
    window.onSdlEvent = [this](const SDL_Event& event) { return OnEvent(event); };
}

ImGuiOverlay::~ImGuiOverlay() {
    if (!_ready) {
        return;
    }
    _window.onSdlEvent = nullptr;
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiOverlay::OnEvent(const SDL_Event& event) {
    if (!_ready || !_shown) {
        return false;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            return io.WantCaptureMouse;
        // A release always reaches the game too, so a drag that began on the game and ends
        // over the panel still ends.
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERUP:
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            // The panel's own toggle key always reaches the game's key handler.
            if (event.type != SDL_TEXTINPUT && event.key.keysym.sym == SDLK_F1) {
                return false;
            }
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void ImGuiOverlay::NewFrame() {
    if (!_ready || _inFrame) {
        return;
    }
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    _inFrame = true;
}

void ImGuiOverlay::Render() {
    if (!_ready || !_inFrame) {
        return;
    }
    _inFrame = false;
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine::sdl
