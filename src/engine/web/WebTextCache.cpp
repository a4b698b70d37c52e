/*
 * Measures texts and draws them white with 2D canvases, keeping both results under keys made from
 * size, weight and text. Measuring uses a context held on the page's Module object; drawing uses a
 * second canvas, whose pixels are uploaded to WebGL. Textures sit in a list from least to most
 * recently used, with a map from key to list node. Get asks the page whether the fonts are in, and
 * once they are it drops what the fallback face produced. Measure merely reads that flag, so
 * measures start to be kept after a Get has noticed the fonts.
 */
#include "engine/web/WebTextCache.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace engine::web {

namespace {

// The negated test also catches NaN, and the upper bound keeps huge values from overflowing the
// conversion. So 0.4 gives 1, 17.5 gives 18 and 5000 gives 1000.
int WholeSize(float fontSize) {
    if (!(fontSize >= 1.0f)) {
        return 1;
    }
    return static_cast<int>(std::lround(std::min(fontSize, 1000.0f)));
}

// The faces are named for the page; a face not loaded yet falls back to the browser's own.
// clang-format off
EM_JS(void, brume_text_load_fonts, (const char* regular, const char* bold), {
    const text = Module.brumeText || (Module.brumeText = {});
    text.ready = false;
    text.canvas = document.createElement("canvas");
    text.ctx = text.canvas.getContext("2d");
    const faces = [[UTF8ToString(regular), "normal"], [UTF8ToString(bold), "bold"]];
    Promise
        .all(faces.map(function(entry) {
            const bytes = FS.readFile(entry[0]);
            // Both files share one family name and differ by weight, so the "bold " prefix in a
            // font string is what selects the second file.
            const face = new FontFace("BrumeSans", bytes.buffer, {weight : entry[1]});
            return face.load().then(function(loaded) { document.fonts.add(loaded); });
        }))
        .then(
            function() { text.ready = true; },
            function(error) {
                console.warn("WebTextCache > the game's fonts could not be loaded (" + error +
                             "); texts use the browser's sans-serif face.");
                // Set on failure too: the wait is over, and measures with the browser's face may
                // be kept from now on.
                text.ready = true;
            });
});

EM_JS(int, brume_text_fonts_ready, (),
      { return Module.brumeText && Module.brumeText.ready ? 1 : 0; });

// Width and line height at a whole pixel size; the same rounding as the desktop's font library
// (whole pixels, the height from the face's ascent and descent).
EM_JS(void, brume_text_measure, (const char* text, int size, int bold, float* out), {
    const state = Module.brumeText || (Module.brumeText = {});
    if (!state.ctx) {
        // A text can be measured before LoadFonts has made the context.
        state.canvas = document.createElement("canvas");
        state.ctx = state.canvas.getContext("2d");
    }
    const ctx = state.ctx;
    ctx.font = (bold ? "bold " : "") + size + "px BrumeSans, sans-serif";
    const lines = UTF8ToString(text).split("\n");
    let widest = 0;
    let lineHeight = 0;
    for (const line of lines) {
        // measureText knows no line breaks, so each line is measured alone. The height is rounded
        // per line and then multiplied: 18.5 pixels become 19, and three lines take 57. An empty
        // text still counts as one line, with width 0.
        const m = ctx.measureText(line);
        if (line.length > 0) {
            widest = Math.max(widest, Math.ceil(m.width));
        }
        lineHeight = Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
    }
    HEAPF32[out >> 2] = widest;
    HEAPF32[(out >> 2) + 1] = lineHeight * lines.length;
});

// Draws the text white into a texture of the page's context; 0 when there is nothing to draw.
EM_JS(int, brume_text_make, (const char* text, int size, int bold, int align, int* out), {
    const state = Module.brumeText;
    const glState = Module.brumeGl;
    if (!state || !glState) {
        return 0;
    }
    const font = (bold ? "bold " : "") + size + "px BrumeSans, sans-serif";
    const lines = UTF8ToString(text).split("\n");
    const ctx = state.ctx;
    ctx.font = font;
    let widest = 0;
    let ascent = 0;
    let lineHeight = 0;
    const widths = lines.map(function(line) {
        const m = ctx.measureText(line);
        ascent = m.fontBoundingBoxAscent;
        lineHeight = Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
        const w = Math.ceil(m.width);
        widest = Math.max(widest, w);
        return w;
    });
    const height = lineHeight * lines.length;
    if (widest <= 0 || height <= 0) {
        // An empty text ends here, as a canvas without area has no pixels to upload.
        return 0;
    }
    const paint = state.paint || (state.paint = document.createElement("canvas"));
    paint.width = widest;
    paint.height = height;
    const pctx = paint.getContext("2d");
    pctx.clearRect(0, 0, widest, height);
    pctx.font = font;
    pctx.fillStyle = "#ffffff";
    pctx.textBaseline = "alphabetic";
    lines.forEach(function(line, i) {
        // 0 is left, 2 is right, and other values centre. In a texture 100 wide, a line of 41
        // starts at 59 on the right, or at 29.5 centred, which is rounded to 30 below to stay on
        // whole pixels.
        const x = align == 0 ? 0 : align == 2 ? widest - widths[i] : (widest - widths[i]) / 2;
        // The y given to fillText is the baseline, hence the ascent added to the top of the line.
        pctx.fillText(line, Math.round(x), i * lineHeight + ascent);
    });
    const gl = glState.gl;
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, paint);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    const id = glState.textures.length;
    glState.textures.push(texture);
    HEAP32[out >> 2] = widest;
    HEAP32[(out >> 2) + 1] = height;
    return id;
});

EM_JS(void, brume_text_free, (int id), {
    const glState = Module.brumeGl;
    if (glState && glState.textures[id]) {
        glState.gl.deleteTexture(glState.textures[id]);
        // An id is an index into this array, so the slot is emptied and not removed; removing it
        // would shift the ids of later textures.
        glState.textures[id] = null;
    }
});
// clang-format on

}  // namespace

// At least one: with a limit of 0, Get would free the texture it is about to return.
WebTextCache::WebTextCache(size_t maxTextures) : _maxTextures(std::max<size_t>(maxTextures, 1)) {}

WebTextCache::~WebTextCache() {
    Forget();
}

void WebTextCache::LoadFonts() {
    _fontsReady = false;
    brume_text_load_fonts(kRegularFont, kBoldFont);
}

// The index holds iterators into the list, so the two must be emptied together. Entries with id 0
// own no texture.
void WebTextCache::Forget() {
    for (TextEntry& entry : _texts) {
        if (entry.texture.id != 0) {
            brume_text_free(entry.texture.id);
        }
    }
    _texts.clear();
    _textIndex.clear();
    _measured.clear();
}

ui::Vec2 WebTextCache::Measure(std::string_view text, float fontSize, FontWeight weight) const {
    const int size = WholeSize(fontSize);
    // Size and weight come before the separator and the text last, as in "16b|Play", so no text
    // can imitate another key.
    std::string key =
        std::to_string(size) + (weight == FontWeight::Bold ? "b|" : "r|") + std::string(text);
    if (auto it = _measured.find(key); it != _measured.end()) {
        return it->second;
    }
    float out[2] = {0.0f, 0.0f};
    // A string_view need not end in a null character, which the script relies on.
    const std::string value(text);
    brume_text_measure(value.c_str(), size, weight == FontWeight::Bold ? 1 : 0, out);
    const ui::Vec2 result{out[0], out[1]};
    // Measures taken before the game's faces are in are not kept: they are the fallback's.
    if (_fontsReady) {
        // The whole map is dropped at the limit; no order of use is kept for measures, and they
        // can simply be taken again.
        if (_measured.size() >= kMaxMeasured) {
            _measured.clear();
        }
        _measured.emplace(std::move(key), result);
    }
    return result;
}

WebTextCache::Texture WebTextCache::Get(std::string_view text, float fontSize, FontWeight weight,
                                        TextAlign align) {
    if (!_fontsReady && brume_text_fonts_ready() != 0) {
        // What was drawn with the fallback face is drawn again with the game's.
        Forget();
        _fontsReady = true;
    }
    const int size = WholeSize(fontSize);
    // The alignment is part of the key because it changes the pixels of a text with several lines,
    // for example "24b2|Score".
    std::string key = std::to_string(size) + (weight == FontWeight::Bold ? "b" : "r") +
                      std::to_string(static_cast<int>(align)) + "|" + std::string(text);
    if (auto it = _textIndex.find(key); it != _textIndex.end()) {
        // Moves the node to the recently used end without invalidating the iterator stored in the
        // index.
        _texts.splice(_texts.end(), _texts, it->second);
        return it->second->texture;
    }
    Texture made;
    const std::string value(text);
    int sizeOut[2] = {0, 0};
    made.id = brume_text_make(value.c_str(), size, weight == FontWeight::Bold ? 1 : 0,
                              static_cast<int>(align), sizeOut);
    made.width = sizeOut[0];
    made.height = sizeOut[1];
    // Texts with nothing to draw are stored as well, with id 0, so they are not tried again on
    // each call.
    _texts.push_back({std::move(key), made});
    _textIndex[_texts.back().key] = std::prev(_texts.end());
    // Frees from the least recently used end. The new entry is at the other end and the limit is
    // at least 1, so it survives, but a texture returned by an earlier call may go.
    while (_texts.size() > _maxTextures) {
        if (_texts.front().texture.id != 0) {
            brume_text_free(_texts.front().texture.id);
        }
        // Must come before pop_front, since the key lives in the node being removed.
        _textIndex.erase(_texts.front().key);
        _texts.pop_front();
    }
    return made;
}

}  // namespace engine::web
