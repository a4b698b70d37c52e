#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ColorGradient.h"
#include "engine/DiscSheet.h"
#include "engine/DrawList.h"
#include "engine/DrawListMesh.h"
#include "engine/ui/Geometry.h"

namespace engine {

// A texture as the backend knows it (an SDL texture, a WebGL texture id); 0 is none.
using TextureId = std::uintptr_t;

// One geometry call: the indices [firstIndex, firstIndex + indexCount) of the batcher's mesh,
// drawn with one texture inside one clip rectangle (none: unclipped).
struct DrawBatch {
    TextureId texture = 0;
    std::optional<ui::Rect> clip;
    int firstIndex = 0;
    int indexCount = 0;
};

// Turns the commands of a draw list, in drawing order, into as few geometry calls as the
// picture allows: neighbouring commands that share a texture and a clip go into one call.
// With the atlas the texts live in (see SetDiscAtlas), ellipses and rounded rectangles come
// from its discs and the other shapes join its calls, so shapes and texts share calls; with
// cutting to clips (SetCutToClip), clips split no calls either. A command that lies wholly
// inside its clip is drawn unclipped (it looks the same) and one wholly outside is dropped,
// and so is one that is wholly transparent (an invisible touch catcher). An opaque rectangle
// over the whole cover area hides everything before it, which is then not drawn at all. A fill
// followed at once by an opaque rim along its outline (a panel and its border) loses its own
// soft edge, which the rim's covers: fewer triangles, the same look. The order of the commands
// is always kept: a later command is never drawn below an earlier one.
//
// Platform-free: the desktop renderer hands the batches to SDL, and the tests run it headless.
class DrawBatcher {
public:
    // Shapes are drawn with `texture` sampled at `uv` (which must be white); 0: untextured.
    void SetSolidTexture(TextureId texture, ui::Vec2 uv);

    // A texture that holds the disc sheet (see DiscSheet) at `sheetAt` (in texels), `size`
    // texels in all. With one, filled ellipses and rounded rectangles of the sizes the sheet
    // has are drawn from its discs, a few textured quads each instead of a fan with a soft strip
    // round it; and an untextured shape that comes right after a call of the texture (a disc's,
    // a text's) joins it at the sheet's white square rather than start a call of its own.
    // Texture 0: none (the default).
    struct DiscAtlas {
        TextureId texture = 0;
        ui::Vec2 sheetAt;
        ui::Vec2 size;
    };
    void SetDiscAtlas(const DiscAtlas& atlas) { _discAtlas = atlas; }

    // A command that reaches out of its clip is cut to it here, on the clip's whole pixels (as
    // a backend's clip rectangle cuts it), instead of going into a call of its own under the
    // clip: the batches then carry no clip and split only where the texture changes. Off (the
    // default): such a command's batch carries the clip.
    void SetCutToClip(bool cut) { _cutToClip = cut; }

    // The area the picture covers (the window, or a render target): an opaque rectangle over
    // all of it makes what came before invisible. Empty (the default): nothing is hidden.
    void SetCoverArea(const ui::Rect& area) { _cover = area; }

    // Forgets the geometry and the batches (the solid texture and the cover area stay).
    void Clear();

    // A shape command (every kind but Sprite and Text), with its soft edge.
    void AddShape(const DrawCommand& command, float feather = 1.0f);
    // A textured quad over `quad` for `command` (its clip and layer), texture coordinates `uv`
    // (x, y, width, height in [0, 1]) and corner colours `colors`.
    void AddImage(const DrawCommand& command, TextureId texture, const ui::Rect& quad,
                  const ui::Rect& uv, const ColorGradient& colors);

    // Where the image of a text, `width` x `height` pixels, goes in the command's box by its
    // alignment, on whole pixels so that the glyphs stay as sharp as the font drew them.
    static ui::Rect TextQuad(const DrawCommand& command, float width, float height);

    // The box a shape command can touch, its soft edge and stroke included.
    static ui::Rect ShapeBounds(const DrawCommand& command, float feather = 1.0f);
    // Nothing of the command shows: all of its colour is transparent.
    static bool IsInvisible(const DrawCommand& command);
    // Whether `rim`, drawn right after `fill`, covers the fill's soft edge (both with soft
    // edges `feather` wide): an opaque outline of the same kind along the fill's outline or
    // set in from it by at most half its width, in the same clip.
    static bool RimHidesSoftEdge(const DrawCommand& fill, const DrawCommand& rim,
                                 float feather = 1.0f);

    const DrawListMesh& Mesh() const { return _mesh; }
    const std::vector<DrawBatch>& Batches() const { return _batches; }
    bool Empty() const { return _batches.empty(); }

private:
    // The clip the command needs over `bounds`: none when it lies inside its clip; false when
    // nothing of it shows.
    static bool ClipFor(const DrawCommand& command, const ui::Rect& bounds,
                        std::optional<ui::Rect>& clip);
    // Draws a filled ellipse or rounded rectangle from the disc sheet; false when the sheet has
    // no disc for it (it is then drawn as geometry).
    bool AddFromDisc(const DrawCommand& command);
    // Whether the last batch is one that a command of `texture` under `clip` goes on in.
    bool LastBatchTakes(TextureId texture, const std::optional<ui::Rect>& clip) const;
    // Adds the indices appended since `firstIndex` to the last batch, or starts a new one; cuts
    // them to `clip` first when the batcher cuts to clips.
    void Close(TextureId texture, std::optional<ui::Rect> clip, std::size_t firstIndex);

    // The fill drawn last, while nothing has come after it: where its soft edge's indices
    // begin and where its indices end.
    struct LastFill {
        DrawCommand command;
        std::size_t edgeIndex = 0;
        std::size_t indexEnd = 0;
    };
    std::optional<LastFill> _lastFill;
    DrawListMesh _mesh;
    std::vector<DrawBatch> _batches;
    TextureId _solidTexture = 0;
    ui::Vec2 _solidUv{0.0f, 0.0f};
    DiscAtlas _discAtlas;
    DiscSheet _sheet;
    bool _cutToClip = false;
    ui::Rect _cover;
};

}  // namespace engine
