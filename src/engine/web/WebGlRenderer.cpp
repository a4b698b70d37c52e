/*
 * Turns a sorted draw list into WebGL calls, gathering neighbouring shapes in one mesh and drawing
 * it when the texture, clip or target must change. BeginFrame has to come before Render, since it
 * stores the canvas size that clips and target switches use. The GL objects live on the page in
 * Module.brumeGl; C++ refers to textures by their index in its table, where 0 is a white pixel.
 * Two pairs of state must stay in step: _clip with the scissor box, and the page's "bound" with
 * the texture really bound. Runs of commands for a coarser target take a detour through TargetRun
 * and come back as one quad.
 */
#include "engine/web/WebGlRenderer.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Log.h"

namespace engine::web {

namespace {

using Vertex = DrawListMesh::Vertex;
// The vertices go to the GPU as they are in memory: two floats, four colour bytes, two floats.
static_assert(sizeof(Vertex) == 20, "a vertex is 20 bytes, as the shader's layout reads it");
// The index array is handed over as it is in memory and read as UNSIGNED_INT, so its elements must
// be four bytes wide.
static_assert(sizeof(int) == 4, "indices are 32-bit");

// clang-format off
EM_JS(int, brume_gl_open, (const char* selector), {
    const canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) {
        return 0;
    }
    const gl = canvas.getContext("webgl2", {
        alpha : false,
        antialias : false,
        depth : false,
        stencil : false,
        premultipliedAlpha : false,
        preserveDrawingBuffer : false
    });
    if (!gl) {
        // preserveDrawingBuffer is off, so the canvas does not keep its picture between frames:
        // each one has to be drawn in full.
        return 0;
    }
    function shader(type, source) {
        const s = gl.createShader(type);
        gl.shaderSource(s, source);
        gl.compileShader(s);
        // A compile error is just logged here; the link check further down is what makes the open
        // fail.
        if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) {
            console.error("WebGlRenderer > " + gl.getShaderInfoLog(s));
        }
        return s;
    }
    const program = gl.createProgram();
    gl.attachShader(
        program,
        shader(gl.VERTEX_SHADER,
               "#version 300 es\n" +
                   "in vec2 aPos; in vec4 aColor; in vec2 aUv; uniform vec2 uScreen;\n" +
                   "out vec4 vColor; out vec2 vUv;\n" +
                   "void main() { vec2 p = aPos / uScreen * 2.0 - 1.0;\n" +
                   "  gl_Position = vec4(p.x, -p.y, 0.0, 1.0); vColor = aColor; vUv = aUv; }"));
    gl.attachShader(
        program,
        shader(gl.FRAGMENT_SHADER,
               "#version 300 es\nprecision mediump float;\n" +
                   "in vec4 vColor; in vec2 vUv; uniform sampler2D uTex; out vec4 outColor;\n" +
                   "void main() { outColor = vColor * texture(uTex, vUv); }"));
    gl.bindAttribLocation(program, 0, "aPos");
    gl.bindAttribLocation(program, 1, "aColor");
    gl.bindAttribLocation(program, 2, "aUv");
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
        console.error("WebGlRenderer > " + gl.getProgramInfoLog(program));
        return 0;
    }
    gl.useProgram(program);
    const vao = gl.createVertexArray();
    gl.bindVertexArray(vao);
    const vertices = gl.createBuffer();
    const indices = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, vertices);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, indices);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 20, 0);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(1, 4, gl.UNSIGNED_BYTE, true, 20, 8);
    gl.enableVertexAttribArray(2);
    gl.vertexAttribPointer(2, 2, gl.FLOAT, false, 20, 12);
    const white = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, white);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE,
                  new Uint8Array([ 255, 255, 255, 255 ]));
    gl.enable(gl.BLEND);
    gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.uniform1i(gl.getUniformLocation(program, "uTex"), 0);
    Module.brumeGl = {
        gl : gl,
        canvas : canvas,
        program : program,
        textures : [white],
        screen : gl.getUniformLocation(program, "uScreen"),
        bound : -1
    };
    return 1;
});

// The scissor goes off first because it would limit the clear as well. uScreen lets the shader
// take pixel positions with y downwards: on an 800 x 600 canvas, pixel (200, 150) becomes (-0.5,
// 0.5). Alpha is cleared to 1, whatever the clear colour's own alpha.
EM_JS(void, brume_gl_begin, (int width, int height, float r, float g, float b), {
    const s = Module.brumeGl;
    const gl = s.gl;
    gl.viewport(0, 0, width, height);
    gl.disable(gl.SCISSOR_TEST);
    gl.clearColor(r, g, b, 1.0);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.uniform2f(s.screen, width, height);
});

EM_JS(void, brume_gl_scissor, (int on, int x, int y, int w, int h), {
    const gl = Module.brumeGl.gl;
    if (on) {
        gl.enable(gl.SCISSOR_TEST);
        gl.scissor(x, y, w, h);
    } else {
        gl.disable(gl.SCISSOR_TEST);
    }
});

// Uploads the whole batch and draws it. The pointers are byte addresses in the heap: vertices are
// sliced as bytes, while indices are divided by 4 to index the 32-bit view. The attribute layout
// set up at opening stays valid because the same two buffers are refilled.
EM_JS(void, brume_gl_draw,
      (const void* vertices, int vertexCount, const int* indices, int indexCount, int texture), {
          const s = Module.brumeGl;
          const gl = s.gl;
          gl.bufferData(gl.ARRAY_BUFFER, HEAPU8.subarray(vertices, vertices + vertexCount * 20),
                        gl.STREAM_DRAW);
          gl.bufferData(gl.ELEMENT_ARRAY_BUFFER,
                        HEAPU32.subarray(indices >> 2, (indices >> 2) + indexCount),
                        gl.STREAM_DRAW);
          if (s.bound != texture) {
              // The slot of a deleted target texture is null; the white texture stands in for it.
              gl.bindTexture(gl.TEXTURE_2D, s.textures[texture] || s.textures[0]);
              s.bound = texture;
          }
          gl.drawElements(gl.TRIANGLES, indexCount, gl.UNSIGNED_INT, 0);
      });

// Uploads the pixels and returns the texture's index. The table starts with the white texture, so
// an index from here is at least 1. The upload binds the new texture outside brume_gl_draw, hence
// the reset of "bound".
EM_JS(int, brume_gl_texture, (int width, int height, const uint8_t* rgba), {
    const s = Module.brumeGl;
    const gl = s.gl;
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    s.bound = -1;
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE,
                  HEAPU8.subarray(rgba, rgba + width * height * 4));
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    s.textures.push(texture);
    return s.textures.length - 1;
});

// Draws what follows into the texture of render target `id` (made or resized to width x
// height, cleared to transparent), or back onto the canvas with id 0.
EM_JS(int, brume_gl_target, (int id, int width, int height, int canvasWidth, int canvasHeight), {
    const s = Module.brumeGl;
    const gl = s.gl;
    gl.disable(gl.SCISSOR_TEST);
    if (id == 0) {
        gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        gl.viewport(0, 0, canvasWidth, canvasHeight);
        // Positions are in canvas pixels again, so uScreen has to change together with the
        // viewport.
        gl.uniform2f(s.screen, canvasWidth, canvasHeight);
        return 0;
    }
    s.targets = s.targets || {};
    let target = s.targets[id];
    if (!target || target.width != width || target.height != height) {
        if (target) {
            gl.deleteFramebuffer(target.framebuffer);
            gl.deleteTexture(s.textures[target.texture]);
            // The slot is emptied rather than removed, because removing it would shift the indices
            // that sprites and other targets hold.
            s.textures[target.texture] = null;
        }
        const texture = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
        // There are no mipmaps, and the default minifying filter needs them: without this line the
        // texture would be incomplete and sample as black.
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
        // Forces the next draw to bind its texture. Otherwise a draw that matched the old "bound"
        // would sample the very texture it is drawing into.
        s.bound = -1;
        const framebuffer = gl.createFramebuffer();
        gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
        if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) != gl.FRAMEBUFFER_COMPLETE) {
            gl.bindFramebuffer(gl.FRAMEBUFFER, null);
            gl.deleteFramebuffer(framebuffer);
            gl.deleteTexture(texture);
            // The old entry's framebuffer and texture may already be deleted, so it must not be
            // found again; the next call for this id starts afresh.
            delete s.targets[id];
            return -1;
        }
        s.textures.push(texture);
        target = {framebuffer: framebuffer, texture: s.textures.length - 1, width: width,
                  height: height};
        s.targets[id] = target;
    }
    gl.bindFramebuffer(gl.FRAMEBUFFER, target.framebuffer);
    gl.viewport(0, 0, width, height);
    gl.uniform2f(s.screen, width, height);
    gl.clearColor(0, 0, 0, 0);
    gl.clear(gl.COLOR_BUFFER_BIT);
    return target.texture;
});

// Layers drawn into a target come out with their colours multiplied by their cover; they are
// shown as such (premultiplied), which keeps their edges clean.
EM_JS(void, brume_gl_premultiplied, (int on), {
    const gl = Module.brumeGl.gl;
    if (on) {
        // A half-covered white edge is stored as colour 0.5 with alpha 0.5. ONE adds that 0.5 as
        // it is; SRC_ALPHA would multiply by the cover again and give 0.25, a dark rim.
        gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    } else {
        // The alpha channel has its own factor ONE so that a target gathers true cover: alpha 0.5
        // over a transparent pixel stores 0.5, where SRC_ALPHA would store 0.25.
        gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    }
});

// Needed after code that binds a texture without going through brume_gl_draw. If "bound" still
// held the old index, the next draw with that index would skip its bind and show the wrong
// texture.
EM_JS(void, brume_gl_forget_binding, (), {
    if (Module.brumeGl) {
        Module.brumeGl.bound = -1;
    }
});
// clang-format on

}  // namespace

bool WebGlRenderer::Open(const std::string& canvasSelector) {
    if (brume_gl_open(canvasSelector.c_str()) == 0) {
        LogError("WebGlRenderer > the page's canvas \"" + canvasSelector +
                 "\" has no WebGL 2; the game cannot be drawn in this browser.");
        return false;
    }
    // Set once the context exists; AddSprite refuses to upload before that.
    _open = true;
    _texts.LoadFonts();
    return true;
}

// Stores the size for Render: _height flips the clips to WebGL's rows, and both values restore the
// canvas after a target. Colour channels go from 0..255 to 0..1.
void WebGlRenderer::BeginFrame(int width, int height, Color clear) {
    _width = width;
    _height = height;
    brume_gl_begin(width, height, clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f);
}

// Does nothing for an unchanged clip, which lets shapes under the same clip share one draw call.
void WebGlRenderer::SetClip(const std::optional<ui::Rect>& wanted) {
    if (wanted == _clip) {
        return;
    }
    // The waiting shapes belong to the old clip and must be drawn before the scissor moves.
    Flush();
    _clip = wanted;
    if (_clip) {
        // Rounded outwards, so no partly covered pixel is cut: 10.4 to 20.2 becomes 10 to 21. On a
        // height of 600, a clip from 100 to 250 starts at row 350 from the bottom. A negative size
        // would be a GL error that leaves the old box in force, hence the max with 0.
        const int left = static_cast<int>(std::floor(_clip->Left()));
        const int top = static_cast<int>(std::floor(_clip->Top()));
        const int right = static_cast<int>(std::ceil(_clip->Right()));
        const int bottom = static_cast<int>(std::ceil(_clip->Bottom()));
        // WebGL counts rows from the bottom.
        brume_gl_scissor(1, left, _height - bottom, std::max(right - left, 0),
                         std::max(bottom - top, 0));
    } else {
        brume_gl_scissor(0, 0, 0, 0, 0);
    }
}

// Draws the gathered mesh with one texture and empties it. With the default, 0, the white texel
// leaves the vertex colours as they are.
void WebGlRenderer::Flush(int texture) {
    if (_mesh.indices.empty()) {
        _mesh.Clear();
        return;
    }
    brume_gl_draw(_mesh.vertices.data(), static_cast<int>(_mesh.vertices.size()),
                  _mesh.indices.data(), static_cast<int>(_mesh.indices.size()), texture);
    ++_calls;
    _mesh.Clear();
}

void WebGlRenderer::Command(const DrawCommand& c) {
    // Comes before anything is added to the mesh, as a change of clip flushes what is waiting.
    SetClip(c.clipped ? std::optional<ui::Rect>(c.clip) : std::nullopt);
    switch (c.kind) {
        case DrawKind::Sprite:
            // The shapes gathered so far need the white texture and lie beneath this command, so
            // they are drawn first. Text does the same.
            Flush();
            Sprite(c);
            break;
        case DrawKind::Text:
            Flush();
            Text(c);
            break;
        default:
            _mesh.AppendShape(c);
            break;
    }
}

void WebGlRenderer::Sprite(const DrawCommand& c) {
    auto it = _sprites.find(c.name);
    if (it == _sprites.end()) {
        // An unknown name is drawn as the shape _missingSprites gives for it, with the white
        // texture.
        _mesh.AppendShape(_missingSprites.Box(c));
        Flush();
        return;
    }
    _mesh.AppendQuad(c.rect, {0, 0, 1, 1}, ColorGradient::Solid(c.color));
    Flush(it->second);
}

void WebGlRenderer::Text(const DrawCommand& c) {
    if (c.text.empty() || c.color.a == 0) {
        return;
    }
    // The id must be an index into the same texture table as the sprites', since Flush passes it
    // to brume_gl_draw.
    WebTextCache::Texture t = _texts.Get(c.text, c.fontSize, c.weight, c.align);
    // Making a text texture binds it.
    brume_gl_forget_binding();
    if (t.id == 0) {
        return;
    }
    // The quad takes the texture's own size and is not shrunk to the box. Centred text 100 wide in
    // a box at x 100 and 80 wide starts at 100 + (80 - 100) * 0.5 = 90, so it overhangs equally on
    // both sides.
    const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    const ui::Rect& box = c.rect;
    const float x = c.align == TextAlign::Left    ? box.Left()
                    : c.align == TextAlign::Right ? box.Right() - w
                                                  : box.x + (box.width - w) * 0.5f;
    const float y = c.verticalAlign == TextVerticalAlign::Top ? box.Top()
                    : c.verticalAlign == TextVerticalAlign::Bottom
                        ? box.Bottom() - h
                        : box.y + (box.height - h) * 0.5f;
    // Whole pixels keep the glyphs as sharp as the browser rendered them.
    const ui::Rect quad{std::round(x), std::round(y), w, h};
    const ColorGradient colors =
        c.gradient ? c.gradient->Tinted(c.color) : ColorGradient::Solid(c.color);
    _mesh.AppendQuad(quad, {0, 0, 1, 1}, colors);
    Flush(t.id);
}

bool WebGlRenderer::AddSprite(const std::string& name, int width, int height, const uint8_t* rgba) {
    if (!_open || width <= 0 || height <= 0 || rgba == nullptr) {
        LogError("WebGlRenderer > the sprite \"" + name + "\" has no pixels.");
        return false;
    }
    // The pixels are copied to the GPU during the call, so the caller may free them afterwards.
    // They must hold width * height * 4 bytes.
    _sprites[name] = brume_gl_texture(width, height, rgba);
    return true;
}

void WebGlRenderer::Render(const DrawList& list) {
    _calls = 0;
    _mesh.Clear();
    // The remembered clip and the scissor are reset together; if they differed, SetClip could skip
    // a change that is needed.
    _clip.reset();
    brume_gl_scissor(0, 0, 0, 0, 0);
    const std::vector<const DrawCommand*> sorted = list.Sorted();
    for (std::size_t i = 0; i < sorted.size();) {
        const DrawCommand* c = sorted[i];
        // A layer drawn at full scale looks the same drawn straight on, at no cost.
        if (!c->renderTarget.empty() && c->renderScale < 1.0f) {
            // Extends the run over neighbours of the same target. Commands further on, after one
            // of another target, form a run of their own, which keeps the sorted order.
            std::size_t end = i + 1;
            while (end < sorted.size() && SameTarget(*sorted[end], *c)) {
                ++end;
            }
            if (TargetRun(sorted, i, end)) {
                i = end;
                continue;
            }
        }
        Command(*c);
        ++i;
    }
    // SetClip flushes too, but returns early when no clip is set, so the last shapes need their
    // own flush.
    Flush();
    SetClip(std::nullopt);
}

bool WebGlRenderer::TargetRun(const std::vector<const DrawCommand*>& sorted, std::size_t first,
                              std::size_t last) {
    const DrawCommand& head = *sorted[first];
    const ui::Rect& area = head.renderArea;
    const float scale = head.renderScale;
    // Rounded up so the area is covered: 801 wide at scale 0.5 gives 401. A framebuffer cannot
    // have size 0, hence at least 1.
    const int width = std::max(1, static_cast<int>(std::ceil(area.width * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(area.height * scale)));
    auto [it, added] = _targetIds.try_emplace(head.renderTarget, 0);
    if (added) {
        // The size already counts the new entry, so ids start at 1; 0 stands for the canvas.
        it->second = static_cast<int>(_targetIds.size());
    }
    // What is waiting belongs to the canvas and must be drawn before the framebuffer changes.
    Flush();
    const int screenHeight = _height;
    const int texture = brume_gl_target(it->second, width, height, _width, _height);
    if (texture < 0) {
        brume_gl_target(0, 0, 0, _width, _height);
        // Inserting succeeds once per name, so a target that keeps failing is logged a single
        // time.
        if (_reportedTargets.insert(head.renderTarget).second) {
            LogWarning("WebGlRenderer > cannot make the render target \"" + head.renderTarget +
                       "\"; its layer is drawn straight on.");
        }
        return false;
    }
    // Switching targets turned the scissor off, so the remembered clip is dropped to match.
    _clip.reset();
    // Clips inside the target are flipped against its own height; the canvas height comes back
    // after the last flush into it.
    _height = height;
    for (std::size_t i = first; i < last; ++i) {
        Command(IntoTarget(*sorted[i], area, scale));
    }
    Flush();
    _height = screenHeight;
    brume_gl_target(0, 0, 0, _width, _height);
    _clip.reset();
    // The layer's own clip (the battle area) still holds where it is shown.
    if (head.clipped) {
        // Has to come before the quad is added: a change of clip flushes the mesh, and would draw
        // the quad with the white texture.
        SetClip(head.clip);
    }
    // The texture's first row is the layer's bottom.
    _mesh.AppendQuad(area, {0, 1, 1, -1}, ColorGradient::Solid(Color::White()));
    // Premultiplied blending covers just this flush; the commands after it carry straight alpha
    // again.
    brume_gl_premultiplied(1);
    Flush(texture);
    brume_gl_premultiplied(0);
    return true;
}

}  // namespace engine::web
