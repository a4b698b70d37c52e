/*
 * Turns SDL's window, renderer and event queue into the engine's own callbacks and frame steps.
 * Open builds the SDL parts in order of dependence and Close takes them down in reverse, whatever
 * stage Open reached. In a frame, BeginFrame picks the drawing target, Draw hands lists to the
 * drawer, and EndFrame copies the target to the screen if there is one, presents and waits. The
 * output size in pixels, held in the shared state, is what pointer positions, screenshots and
 * density are worked out from, so it is refreshed at each frame start and on size events.
 */
#include "engine/sdl/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "engine/FramePacing.h"
#include "engine/Log.h"

namespace engine::sdl {

namespace {

// SDL_GetError holds only the latest message, so call this straight after the failing SDL call,
// before another one can replace the text.
void LogSdlError(const std::string& what) {
    LogError("Window > " + what + ": " + SDL_GetError());
}
}  // namespace

// Everything the window owns. Null pointers and false flags mean "not made yet", which is how
// Close knows what to release after an Open that stopped halfway.
struct Window::Impl {
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Null unless options.frameTexture is set and the texture could be made. A null target given
    // to SDL_SetRenderTarget means the window itself, so the drawing code needs no separate path.
    SDL_Texture* target = nullptr;
    // The one image the base line draws (see PresentBaseline).
    SDL_Texture* baselineImage = nullptr;
    std::unique_ptr<DrawListRenderer> drawer;
    bool sdlStarted = false;
    bool ttfStarted = false;
    bool imageStarted = false;
    // What the renderer reports after creation, not what the options asked for; EndFrame passes it
    // to the pacing.
    bool vsyncActive = false;
    bool quit = false;
    // Kept apart from `paused` so that a "shown" or "maximised" event ends a pause only when the
    // window had really been minimised.
    bool minimised = false;
    bool paused = false;
    int outputWidth = 0;
    int outputHeight = 0;
    // Seconds per frame; SetTargetFrameRate replaces it.
    double frameBudget = FramePacing::kFrameBudget;
    // Performance counter value at the end of the last EndFrame; 0 means no frame has ended since
    // Open, so there is nothing to measure from.
    Uint64 lastFrameEnd = 0;
    double lastFrameSeconds = 0.0;
    // Maps SDL's finger ids, which can be any 64-bit value, to the small pointer ids given to the
    // callbacks. An entry lives from finger down to finger up.
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 1;

    // Reads the drawable size and rebuilds the frame texture when the size changed or the texture
    // is missing though wanted. Cheap when nothing changed, so BeginFrame can call it every frame.
    void UpdateOutputSize() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const bool targetWanted = options.frameTexture;
        // An empty size, as from a failed query, keeps the old size and texture. Comparing the
        // texture's presence with the wish also means that a texture which could not be made is
        // tried again on the next call.
        if (w <= 0 || h <= 0 ||
            (w == outputWidth && h == outputHeight && (target != nullptr) == targetWanted)) {
            return;
        }
        outputWidth = w;
        outputHeight = h;
        // The old texture has the old size, so it goes before the new one is made; if that then
        // fails, drawing falls back to the window itself.
        if (target != nullptr) {
            SDL_DestroyTexture(target);
            target = nullptr;
        }
        if (!targetWanted) {
            return;
        }
        // Drawing into a texture of our own makes screenshots work on every
        // display, virtual ones included.
        target =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (target == nullptr) {
            LogSdlError("cannot make the frame texture");
        }
    }

    // Mouse events come in window points, while the callbacks promise drawable pixels. With a
    // window 540 points wide and an output of 1080 pixels the scale is 2, so x = 100 becomes 200.
    // A zero window size gives scale 1 instead of a division by zero.
    ui::Vec2 WindowToPixels(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        float sx = ww > 0 ? static_cast<float>(outputWidth) / static_cast<float>(ww) : 1.0f;
        float sy = wh > 0 ? static_cast<float>(outputHeight) / static_cast<float>(wh) : 1.0f;
        return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
    }

    // SDL gives finger positions as fractions of the window, so they are scaled by the output size
    // directly: 0.5 on an output 1080 wide is 540.
    ui::Vec2 FingerToPixels(float x, float y) const {
        return {x * static_cast<float>(outputWidth), y * static_cast<float>(outputHeight)};
    }

    // Several events can ask for the same state, such as minimising and going to the background;
    // only a real change reaches onPause. The new value is stored before the call, so a callback
    // that leads back here with the same value ends at once.
    void SetPaused(Window& w, bool value) {
        if (paused == value) {
            return;
        }
        paused = value;
        if (w.onPause) {
            w.onPause(value);
        }
    }
};

Window::Window() : _impl(std::make_unique<Impl>()) {}

Window::~Window() {
    Close();
}

// Starts from a closed state, so it can also reopen a window with other options. Each stage sets
// its flag or pointer as soon as it succeeds, and a later failure calls Close, which undoes just
// those stages.
bool Window::Open(const WindowOptions& options) {
    Close();
    Impl& m = *_impl;
    m.options = options;
    // Touch and mouse each report for themselves; no synthetic copies.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Linear filtering for scaled textures. SDL reads this hint when a texture is created, so it
    // has to be set before the first one is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogSdlError("cannot start SDL video");
        return false;
    }
    m.sdlStarted = true;
    if (TTF_Init() != 0) {
        LogError(std::string("Window > cannot start the font renderer: ") + TTF_GetError());
        Close();
        return false;
    }
    m.ttfStarted = true;
    // Failing PNG support does not stop the window from opening; the flag only decides whether
    // IMG_Quit is due.
    m.imageStarted = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.resizable ? static_cast<Uint32>(SDL_WINDOW_RESIZABLE) : 0u;
    flags |= options.hidden ? static_cast<Uint32>(SDL_WINDOW_HIDDEN)
                            : static_cast<Uint32>(SDL_WINDOW_SHOWN);
    m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (m.window == nullptr) {
        LogSdlError("cannot open the window");
        Close();
        return false;
    }
    Uint32 rendererFlags = SDL_RENDERER_TARGETTEXTURE;
    rendererFlags |= options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u;
    // An accelerated renderer is tried first and a software one after it, so a machine without a
    // usable graphics driver still gets a window. Both are asked for render targets, which the
    // frame texture needs.
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | rendererFlags);
    if (m.renderer == nullptr) {
        m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE | rendererFlags);
    }
    if (m.renderer == nullptr) {
        LogSdlError("cannot make a renderer");
        Close();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m.renderer, &info) == 0) {
        // Vertical sync is a request the driver may turn down, so the granted flag is read back.
        m.vsyncActive = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        LogInfo(std::string("Window > renderer ") + info.name);
    }
    // Close has set the stored size to 0, so this call sees a change and makes the frame texture
    // if one is wanted.
    m.UpdateOutputSize();
    m.drawer = std::make_unique<DrawListRenderer>(m.renderer);
    m.quit = false;
    // Without this, the first frame after reopening would count the time the window was closed as
    // frame time.
    m.lastFrameEnd = 0;
    return true;
}

// Releases in reverse order of creation and clears each pointer or flag, so a second call does
// nothing. The destructor and Open both rely on that.
void Window::Close() {
    Impl& m = *_impl;
    // The drawer was built on the renderer, so it goes while the renderer still exists.
    m.drawer.reset();
    // SDL_DestroyRenderer also frees the renderer's textures, so these are destroyed first;
    // afterwards the pointers would dangle.
    if (m.target != nullptr) {
        SDL_DestroyTexture(m.target);
        m.target = nullptr;
    }
    if (m.baselineImage != nullptr) {
        SDL_DestroyTexture(m.baselineImage);
        m.baselineImage = nullptr;
    }
    if (m.renderer != nullptr) {
        SDL_DestroyRenderer(m.renderer);
        m.renderer = nullptr;
    }
    if (m.window != nullptr) {
        SDL_DestroyWindow(m.window);
        m.window = nullptr;
    }
    if (m.imageStarted) {
        IMG_Quit();
        m.imageStarted = false;
    }
    if (m.ttfStarted) {
        TTF_Quit();
        m.ttfStarted = false;
    }
    if (m.sdlStarted) {
        SDL_Quit();
        m.sdlStarted = false;
    }
    m.outputWidth = m.outputHeight = 0;
    m.fingers.clear();
}

bool Window::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        LogWarning("Window > the address '" + url + "' could not be opened: " + SDL_GetError());
        return false;
    }
    return true;
}

void Window::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond < 1 || framesPerSecond > 1000) {
        LogWarning("Window > a frame rate of " + std::to_string(framesPerSecond) +
                   " is not one a display shows; the window keeps its pace.");
        return;
    }
    // Seconds per frame: 50 frames per second give 0.02. It takes effect at the next EndFrame.
    _impl->frameBudget = 1.0 / static_cast<double>(framesPerSecond);
}

void Window::KeepScreenOn() {
    SDL_DisableScreenSaver();
}

SDL_Window* Window::NativeWindow() const {
    return _impl->window;
}

SDL_Renderer* Window::NativeRenderer() const {
    return _impl->renderer;
}

// The renderer is the last SDL object Open needs to succeed, and Close clears it, so a renderer
// implies a window as well.
bool Window::IsOpen() const {
    return _impl->renderer != nullptr;
}

bool Window::QuitRequested() const {
    return _impl->quit;
}

void Window::RequestQuit() {
    _impl->quit = true;
}

ui::Vec2 Window::OutputSize() const {
    return {static_cast<float>(_impl->outputWidth), static_cast<float>(_impl->outputHeight)};
}

// Takes SDL's diagonal density per screen point and scales it to drawable pixels. A display at 96
// with a window 540 points wide and 1080 pixels of output gives 96 * 2 = 192.
std::optional<float> Window::DotsPerInch() const {
    const Impl& m = *_impl;
    if (m.window == nullptr) {
        return std::nullopt;
    }
    const int display = SDL_GetWindowDisplayIndex(m.window);
    float diagonal = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) {
        return std::nullopt;
    }
    // SDL counts screen points; the drawable may have more pixels on a high-density display.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m.window, &ww, &wh);
    const float pixelsPerPoint = ww > 0 && m.outputWidth > 0
                                     ? static_cast<float>(m.outputWidth) / static_cast<float>(ww)
                                     : 1.0f;
    const float dpi = diagonal * pixelsPerPoint;
    // Virtual displays report zeros or made-up sizes; nothing real lies outside this range.
    constexpr float kLowest = 20.0f;
    constexpr float kHighest = 2000.0f;
    if (!std::isfinite(dpi) || dpi < kLowest || dpi > kHighest) {
        return std::nullopt;
    }
    return dpi;
}

// Needs an open window: the drawer exists only between a successful Open and Close, and the
// reference ends with it. Measurer has the same condition.
DrawListRenderer& Window::Renderer() {
    return *_impl->drawer;
}

const TextMeasurer& Window::Measurer() const {
    return _impl->drawer->Measurer();
}

double Window::LastFrameSeconds() const {
    return _impl->lastFrameSeconds;
}

// Empties SDL's queue and calls the callbacks from inside the loop, in the order the events came.
// Unset callbacks are skipped, but the window's own state is still kept up to date.
void Window::PumpEvents() {
    Impl& m = *_impl;
    if (!IsOpen()) {
        return;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        // The type is tested after the call, so the overlay sees quit and window events too, but
        // its answer cannot keep them from the switch below.
        if (onSdlEvent && onSdlEvent(e) && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) {
            continue;
        }
        switch (e.type) {
            case SDL_QUIT:
                m.quit = true;
                if (onQuit) {
                    onQuit();
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                m.SetPaused(*this, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                m.SetPaused(*this, false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (onFocus) {
                            onFocus(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (onFocus) {
                            onFocus(false);
                        }
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        m.minimised = true;
                        m.SetPaused(*this, true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        // SDL also sends "shown" when the window first appears; the flag keeps
                        // that from touching a pause that minimising did not cause.
                        if (m.minimised) {
                            m.minimised = false;
                            m.SetPaused(*this, false);
                        }
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        ui::Vec2 before = OutputSize();
                        m.UpdateOutputSize();
                        // The size is compared in pixels, so an event that leaves the drawable as
                        // it was does not make the listener lay out again.
                        if (onResize && !(OutputSize() == before)) {
                            onResize(OutputSize());
                        }
                        break;
                    }
                    case SDL_WINDOWEVENT_LEAVE:
                        // With the left button held, the leave is not reported, so a drag that
                        // crosses the window's edge keeps its pointer.
                        if ((SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) == 0 &&
                            onPointerLeave) {
                            onPointerLeave(0);
                        }
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events made from touches are dropped here; the finger cases below report
                // them already, and a tap would otherwise count twice.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                    onPointerDown) {
                    onPointerDown(0, m.WindowToPixels(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                    onPointerUp) {
                    onPointerUp(0, m.WindowToPixels(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && onPointerMove) {
                    onPointerMove(0, m.WindowToPixels(e.motion.x, e.motion.y));
                }
                break;
            case SDL_FINGERDOWN: {
                // A new id for each touch: with fingers 1 and 2 down, lifting 1 and touching again
                // gives 3, so an id is not reused while another finger is still down.
                int id = m.nextFinger++;
                m.fingers[e.tfinger.fingerId] = id;
                if (onPointerDown) {
                    onPointerDown(id, m.FingerToPixels(e.tfinger.x, e.tfinger.y));
                }
                break;
            }
            case SDL_FINGERMOTION:
                // A finger whose press was not recorded here, for example because onSdlEvent took
                // it, has no entry, and its motion is ignored.
                if (auto it = m.fingers.find(e.tfinger.fingerId);
                    it != m.fingers.end() && onPointerMove) {
                    onPointerMove(it->second, m.FingerToPixels(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERUP:
                if (auto it = m.fingers.find(e.tfinger.fingerId); it != m.fingers.end()) {
                    int id = it->second;
                    // The entry is removed before the callbacks run; `id` was copied because the
                    // iterator is invalid from here on.
                    m.fingers.erase(it);
                    if (onPointerUp) {
                        onPointerUp(id, m.FingerToPixels(e.tfinger.x, e.tfinger.y));
                    }
                    // A lifted finger hovers nothing.
                    if (onPointerLeave) {
                        onPointerLeave(id);
                    }
                }
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID && onWheel) {
                    float x = static_cast<float>(e.wheel.x);
                    float y = static_cast<float>(e.wheel.y);
                    // Flipped means the system reverses scrolling; undoing it keeps y > 0 pointing
                    // away from the player. A flipped y of -1 is passed on as 1.
                    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                        x = -x;
                        y = -y;
                    }
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    onWheel(0, m.WindowToPixels(mx, my), {x, y});
                }
                break;
            case SDL_KEYDOWN:
                // SDL repeats this event while a key is held; only the first press is passed on.
                if (e.key.repeat == 0 && onKey) {
                    onKey(SDL_GetKeyName(e.key.keysym.sym));
                }
                break;
            default:
                break;
        }
    }
    // Starting again from 1 is possible only when no finger is down, or a new touch could get an
    // id still in use.
    if (m.fingers.empty()) {
        m.nextFinger = 1;  // ids stay small over a long session
    }
}

// Brings the size up to date first, because that can replace the target which is then bound and
// cleared. Lists drawn before this call would be wiped.
void Window::BeginFrame() {
    Impl& m = *_impl;
    if (!IsOpen()) {
        return;
    }
    m.UpdateOutputSize();
    SDL_SetRenderTarget(m.renderer, m.target);
    const Color& c = m.options.clearColor;
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(m.renderer);
}

void Window::Draw(const DrawList& list) {
    if (IsOpen()) {
        _impl->drawer->Render(list);
    }
}

bool Window::SaveScreenshot(const std::filesystem::path& file) {
    Impl& m = *_impl;
    // A wanted but missing frame texture is refused rather than read from the window instead.
    if (!IsOpen() || (m.options.frameTexture && m.target == nullptr)) {
        LogError("Window > no frame to take a screenshot of.");
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, m.outputWidth, m.outputHeight, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        LogSdlError("cannot make the screenshot image");
        return false;
    }
    // Without a frame texture the back buffer is read, before it is shown.
    SDL_SetRenderTarget(m.renderer, m.target);
    // Surface and read use the same pixel format, so no conversion is needed; the surface's own
    // pitch is passed because its rows may be padded.
    bool ok = SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                   surface->pitch) == 0;
    if (!ok) {
        LogSdlError("cannot read the frame's pixels");
    } else if (IMG_SavePNG(surface, file.string().c_str()) != 0) {
        LogError("Window > cannot write the screenshot \"" + file.string() +
                 "\": " + IMG_GetError());
        ok = false;
    }
    // Reached after success and after both failures above, so the surface is released on each of
    // these paths.
    SDL_FreeSurface(surface);
    return ok;
}

void Window::PresentBaseline() {
    Impl& m = *_impl;
    if (!IsOpen()) {
        return;
    }
    const Color& c = m.options.clearColor;
    // Draws to the window itself, past the frame texture, so this figure does not include the
    // full-screen copy.
    SDL_SetRenderTarget(m.renderer, nullptr);
    SDL_SetRenderDrawColor(m.renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(m.renderer);
    // One blended rectangle and one blended image: the least any picture asks of the driver,
    // whose first drawing (a software driver compiles its drawing code then) costs a fixed
    // amount of memory that a cleared window never pays.
    constexpr int kSide = 4;
    // Made on the first call and kept until Close, so later calls pay for drawing only.
    if (m.baselineImage == nullptr) {
        m.baselineImage = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        if (m.baselineImage != nullptr) {
            // White at alpha 0x80, about half, so that blending has real work to do. A row is 4
            // pixels of 4 bytes, hence the pitch of 16.
            const std::vector<Uint32> pixels(kSide * kSide, 0x80FFFFFFu);
            SDL_UpdateTexture(m.baselineImage, nullptr, pixels.data(), kSide * 4);
            SDL_SetTextureBlendMode(m.baselineImage, SDL_BLENDMODE_BLEND);
        }
    }
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m.renderer, 255, 255, 255, 128);
    const SDL_Rect shape{kSide, kSide, kSide, kSide};
    SDL_RenderFillRect(m.renderer, &shape);
    // Starts at x = 12, while the rectangle covers 4 to 8, so the two do not overlap.
    const SDL_Rect image{3 * kSide, kSide, kSide, kSide};
    SDL_RenderCopy(m.renderer, m.baselineImage, nullptr, &image);
    SDL_RenderPresent(m.renderer);
}

void Window::EndFrame() {
    Impl& m = *_impl;
    if (!IsOpen()) {
        return;
    }
    if (m.target != nullptr) {
        SDL_SetRenderTarget(m.renderer, nullptr);
        // The finished frame replaces what is on the screen; blending would let the alpha left in
        // the texture mix it with the old contents.
        SDL_SetTextureBlendMode(m.target, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(m.renderer, m.target, nullptr, nullptr);
    }
    SDL_RenderPresent(m.renderer);

    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 now = SDL_GetPerformanceCounter();
    // The first frame only records its end time: there is no earlier one to pace against, and
    // LastFrameSeconds stays as it was.
    if (m.lastFrameEnd != 0) {
        double elapsed = static_cast<double>(now - m.lastFrameEnd) / static_cast<double>(frequency);
        FramePacing pacing;
        pacing.frameBudget = m.frameBudget;
        pacing.paced = m.options.paced;
        pacing.vsyncActive = m.vsyncActive;
        if (const double wait = pacing.WaitAfter(elapsed); wait > 0.0) {
            // SDL_Delay takes whole milliseconds, so the fraction is cut off: a wait of 0.0105 s
            // sleeps for 10 ms. The counter is read again because the sleep can last longer than
            // asked.
            SDL_Delay(static_cast<Uint32>(wait * 1000.0));
            now = SDL_GetPerformanceCounter();
        }
        // Measured after the wait, so it covers the whole frame, from the end of one EndFrame to
        // the end of the next.
        m.lastFrameSeconds =
            static_cast<double>(now - m.lastFrameEnd) / static_cast<double>(frequency);
    }
    m.lastFrameEnd = now;
}

}  // namespace engine::sdl
