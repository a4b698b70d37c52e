#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/DrawBatcher.h"
#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"

namespace engine {

// Most of a frame looks like the one before: the grid's panel and its empty cells, the button
// bar, the counters' plates. A software rasteriser still sets up and fills every triangle of
// them every frame. This finds the runs of neighbouring commands that stayed the same since the
// last frame, so that a renderer can keep the picture of a run in a texture of its own and show
// it with one quad while the run stays as it is.
//
// Shown over what lies below it, a run's picture (drawn over transparency, so with its colours
// multiplied by their cover) looks as the run drawn straight on, to rounding: whatever changes
// below or above a run may keep changing. The textures are the renderer's; the cache tells it
// which to make, which to show and which to give back, and keeps their texels under a bound.
//
// Platform-free: the desktop renderer hands it its commands and its textures.
class DrawRunCache {
public:
    // A run of the frame's commands [first, last) kept (or to be kept) as one picture.
    struct Run {
        std::size_t first = 0;
        std::size_t last = 0;
        std::uint64_t key = 0;
        // The texture that already holds the run's picture; 0: the renderer is to draw the
        // run into a new texture and hand it over with Keep.
        TextureId texture = 0;
        // Where the picture goes: for a new one the box of its commands, which the renderer
        // puts on whole pixels.
        ui::Rect area;
    };

    // A command takes part in a run once it has looked the same for this many frames: what
    // moves now and then would otherwise keep moving the runs' ends, and each new end is a new
    // picture to draw.
    static constexpr std::uint32_t kSteadyFrames = 90;
    // Runs shorter than this are drawn straight: their picture would save little.
    static constexpr std::size_t kMinCommands = 12;
    // Empty texels a picture may carry beyond twice its commands' own boxes.
    static constexpr float kLooseTexels = 4096.0f;
    // A picture not shown for this many frames gives its texture back.
    static constexpr std::uint64_t kIdleFrames = 30;
    // At most this many texels are kept in pictures (two screens of 540x960, about 4 MiB); the
    // least recently shown ones go first.
    static constexpr std::int64_t kMaxTexels = 2 * 540 * 960;

    // What a command draws, as a number: equal commands give equal numbers.
    static std::uint64_t HashOf(const DrawCommand& command);

    // Plans a frame: `commands` in drawing order, `boxes[i]` what command i can touch on the
    // frame, or empty when it is not drawn straight onto the frame (drawn into a layer of its
    // own, or invisible), which ends any run. Returns the runs to show from a picture, in
    // order; a run gets its picture once it has looked the same for two frames in a row.
    std::vector<Run> Plan(const std::vector<const DrawCommand*>& commands,
                          const std::vector<ui::Rect>& boxes);

    // The renderer drew a run that Plan returned without a texture into `texture` (`texels`
    // of it) over `area`. False when the bound leaves no room: the renderer destroys the
    // texture itself. Older pictures may be given back (see TakeReleased).
    bool Keep(const Run& run, TextureId texture, const ui::Rect& area, std::int64_t texels);

    // Pictures not shown for a while, and those pushed out by the bound, whose textures the
    // renderer destroys now. Called after each frame.
    std::vector<TextureId> TakeReleased();

    // Forgets every picture (say when an image they may show has changed); their textures are
    // handed back by TakeReleased.
    void Clear();

    std::int64_t Texels() const { return _texels; }
    std::size_t Pictures() const { return _pictures.size(); }

private:
    struct Picture {
        TextureId texture = 0;
        ui::Rect area;
        std::int64_t texels = 0;
        std::uint64_t lastShown = 0;
    };
    void Release(std::unordered_map<std::uint64_t, Picture>::iterator it);
    void Refuse(std::uint64_t key);
    static constexpr std::size_t kMaxRefused = 256;

    std::uint64_t _frame = 0;
    // The commands of the last frame, and the runs it would have kept.
    std::unordered_map<std::uint64_t, std::uint32_t> _lastCommands;
    std::unordered_set<std::uint64_t> _lastRuns;
    // Runs whose picture found no room: drawn straight rather than made again every frame.
    std::unordered_set<std::uint64_t> _refused;
    std::unordered_map<std::uint64_t, Picture> _pictures;
    std::vector<TextureId> _released;
    std::int64_t _texels = 0;
};

}  // namespace engine
