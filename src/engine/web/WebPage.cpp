/*
 * Connects the browser page to the game: input events, visibility, canvas size, addresses and the
 * frame loop. Open registers handlers that receive the WebPage as their user pointer, convert
 * positions with ToCanvas and pass them to the page's on... callbacks where those are set. The
 * mouse is pointer 0 and fingers are numbered from 1 by FingerId. Positions depend on the place
 * and scale that OutputSize last read, so it must be called again when the layout changes.
 * RunFrames hands the loop to the browser and returns.
 */
#include "engine/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>

namespace engine::web {

namespace {

// clang-format off
EM_JS(double, brume_page_ratio, (), { return window.devicePixelRatio || 1; });

// The canvas's place and size on the page (CSS pixels) into out[0..3].
EM_JS(void, brume_page_canvas_box, (const char* selector, double* out), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const box = canvas.getBoundingClientRect();
    HEAPF64[out >> 3] = box.left;
    HEAPF64[(out >> 3) + 1] = box.top;
    HEAPF64[(out >> 3) + 2] = box.width;
    HEAPF64[(out >> 3) + 3] = box.height;
});

EM_JS(void, brume_page_open_url, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener"); });

// The parameter's value as a string the caller frees, or null.
EM_JS(char*, brume_page_query, (const char* name), {
    const value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (value == null) {
        // An absent parameter gives null, while one present without a value gives an empty string;
        // QueryParameter keeps the two apart.
        return 0;
    }
    const length = lengthBytesUTF8(value) + 1;
    const out = _malloc(length);
    stringToUTF8(value, out, length);
    return out;
});

// Closing or reloading the page: "pagehide" is the one event browsers promise on the way out.
EM_JS(void, brume_page_listen_hide, (), {
    window.addEventListener(
        "pagehide", function() { _brume_page_hidden(); });
});
// clang-format on

WebPage* s_hidePage = nullptr;

// The pointer is the one Open registered, so the page must stay at its address for as long as the
// handlers may run.
WebPage& PageOf(void* user) {
    return *static_cast<WebPage*>(user);
}

// Returning EM_TRUE stops the browser's own action for the event; EM_FALSE leaves it alone.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    WebPage& page = PageOf(user);
    const ui::Vec2 at = page.ToCanvas(e->clientX, e->clientY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0) {
                return EM_FALSE;
            }
            page.mouseDown = true;
            // Runs inside the browser's event, where things that need a user's gesture, such as
            // starting sound, are allowed.
            if (page.onGesture) {
                page.onGesture();
            }
            if (page.onPointerDown) {
                page.onPointerDown(0, at);
            }
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (page.onPointerMove) {
                page.onPointerMove(0, at);
            }
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // Releases are heard from the whole window, so one whose press was not on the canvas
            // is ignored here.
            if (e->button != 0 || !page.mouseDown) {
                return EM_FALSE;
            }
            page.mouseDown = false;
            if (page.onPointerUp) {
                page.onPointerUp(0, at);
            }
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            // A drag goes on outside the canvas (the window still reports it); a hover ends.
            if (!page.mouseDown && page.onPointerLeave) {
                page.onPointerLeave(0);
            }
            return EM_FALSE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    WebPage& page = PageOf(user);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && page.onGesture) {
        page.onGesture();
    }
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that merely rest on the screen; those did not cause this
        // event.
        if (!t.isChanged) {
            continue;
        }
        const ui::Vec2 at = page.ToCanvas(t.clientX, t.clientY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                if (page.onPointerDown) {
                    page.onPointerDown(page.FingerId(t.identifier, true), at);
                }
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                // Id 0 means a finger whose start was not recorded. It must not go on, because 0
                // is the mouse.
                if (int id = page.FingerId(t.identifier, false); id != 0 && page.onPointerMove) {
                    page.onPointerMove(id, at);
                }
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                if (int id = page.FingerId(t.identifier, false); id != 0 && page.onPointerUp) {
                    page.onPointerUp(id, at);
                }
                // Forgotten after the callback, which still needs the id; from here on a new
                // finger may get it.
                page.ForgetFinger(t.identifier);
                break;
            case EMSCRIPTEN_EVENT_TOUCHCANCEL:
                if (int id = page.FingerId(t.identifier, false); id != 0 && page.onPointerLeave) {
                    page.onPointerLeave(id);
                }
                page.ForgetFinger(t.identifier);
                break;
            default:
                break;
        }
    }
    // The page neither scrolls nor zooms under the fingers, and no mouse events follow.
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* user) {
    WebPage& page = PageOf(user);
    // Without a listener the event is left to the browser, so the page can scroll.
    if (!page.onWheel) {
        return EM_FALSE;
    }
    // A notch is about 100 pixels or 3 lines of the browser's scrolling.
    const double perNotch = e->deltaMode == DOM_DELTA_PIXEL  ? 100.0
                            : e->deltaMode == DOM_DELTA_LINE ? 3.0
                                                             : 1.0;
    // The browser's deltaY grows downwards and notches count upwards: 100 pixels down gives -1,
    // and 3 lines up gives +1.
    const ui::Vec2 notches{static_cast<float>(e->deltaX / perNotch),
                           static_cast<float>(-e->deltaY / perNotch)};
    page.onWheel(0, page.ToCanvas(e->mouse.clientX, e->mouse.clientY), notches);
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    WebPage& page = PageOf(user);
    if (page.onGesture) {
        page.onGesture();
    }
    // A held key is reported once, though its repeats still count as gestures above.
    if (page.onKey && !e->repeat) {
        page.onKey(e->key);
    }
    // Just Escape is kept from the browser; other keys retain their usual effect there.
    return std::string_view(e->key) == "Escape" ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    WebPage& page = PageOf(user);
    // The release may happen where the page cannot see it, so a press under way ends as a leave,
    // before the pause is reported.
    if (page.mouseDown) {
        page.mouseDown = false;
        if (page.onPointerLeave) {
            page.onPointerLeave(0);
        }
    }
    if (page.onPause) {
        page.onPause(e->hidden != 0);
    }
    return EM_FALSE;
}

}  // namespace

// Called by name from the pagehide listener, which has no user pointer; s_hidePage supplies the
// page instead.
extern "C" EMSCRIPTEN_KEEPALIVE void brume_page_hidden() {
    if (s_hidePage != nullptr && s_hidePage->onQuit) {
        s_hidePage->onQuit();
    }
}

namespace {

void OnFrame(void* user) {
    auto* frame = static_cast<std::function<void()>*>(user);
    (*frame)();
}

}  // namespace

void WebPage::Open(const std::string& canvasSelector) {
    // Stored first, because the c_str below and later calls of OutputSize read this copy.
    _selector = canvasSelector;
    const char* canvas = _selector.c_str();
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mouseleave_callback(canvas, this, EM_TRUE, OnMouse);
    // Moves and releases anywhere in the window, so that a drag may leave the canvas.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_wheel_callback(canvas, this, EM_TRUE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    s_hidePage = this;
    brume_page_listen_hide();
    // Fills in the place and scale, so the first event already converts correctly.
    OutputSize();
}

ui::Vec2 WebPage::OutputSize() {
    double box[4] = {0, 0, 0, 0};
    brume_page_canvas_box(_selector.c_str(), box);
    _left = box[0];
    _top = box[1];
    _scale = brume_page_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(box[2] * _scale)));
    const int height = std::max(1, static_cast<int>(std::lround(box[3] * _scale)));
    // Setting a canvas's size clears it even when the size is the same, so it is done on a real
    // change.
    if (width != static_cast<int>(_size.x) || height != static_cast<int>(_size.y)) {
        emscripten_set_canvas_element_size(_selector.c_str(), width, height);
        _size = {static_cast<float>(width), static_cast<float>(height)};
    }
    return _size;
}

std::optional<float> WebPage::DotsPerInch() const {
    // CSS defines 96 pixels to the inch, so a ratio of 2 gives 192. This is a nominal density, not
    // a measurement of the screen.
    return static_cast<float>(96.0 * brume_page_ratio());
}

// From CSS pixels of the window to device pixels of the canvas: with the canvas at left 100 and
// scale 2, clientX 150 becomes 100.
ui::Vec2 WebPage::ToCanvas(double clientX, double clientY) const {
    return {static_cast<float>((clientX - _left) * _scale),
            static_cast<float>((clientY - _top) * _scale)};
}

// Browser identifiers can be arbitrary numbers, so each finger gets a small id for as long as it
// is down. If 1 is lifted while 2 stays, the next finger gets 1. With create false, an unknown
// finger gives 0 and nothing is stored.
int WebPage::FingerId(long identifier, bool create) {
    if (auto it = _fingers.find(identifier); it != _fingers.end()) {
        return it->second;
    }
    if (!create) {
        return 0;
    }
    // The smallest id from 1 that no finger on the screen holds.
    int id = 1;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [key, held] : _fingers) {
            (void)key;
            taken = taken || held == id;
        }
        // Leaves before the loop's ++id, so id is still the free number.
        if (!taken) {
            break;
        }
    }
    _fingers[identifier] = id;
    return id;
}

void WebPage::ForgetFinger(long identifier) {
    _fingers.erase(identifier);
}

void WebPage::OpenUrl(const std::string& url) {
    brume_page_open_url(url.c_str());
}

double WebPage::NowSeconds() {
    // Emscripten's clock counts milliseconds and is meant for differences, not for the time of
    // day.
    return emscripten_get_now() / 1000.0;
}

std::optional<std::string> WebPage::QueryParameter(std::string_view name) {
    // A string_view need not end in a zero byte, which the script side relies on; the copy adds
    // one.
    const std::string key(name);
    char* value = brume_page_query(key.c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    std::string result(value);
    // The script side took this memory with _malloc, so it goes back through free once copied.
    std::free(value);
    return result;
}

void WebPage::RunFrames(std::function<void()> frame) {
    // The loop keeps a pointer to this member after the call returns, so the function cannot stay
    // a local. What it captures must live as long as the loop.
    _frame = std::move(frame);
    // 0 frames per second: the browser's animation frames pace the loop.
    emscripten_set_main_loop_arg(OnFrame, &_frame, 0, EM_FALSE);
}

void WebPage::StopFrames() {
    // _frame is left in place, so a frame may call this about itself without destroying the
    // function that is running.
    emscripten_cancel_main_loop();
}

}  // namespace engine::web
