/*
 * Spots stretches of neighbouring draw commands that keep hashing to the same numbers and manages
 * the textures that hold their pictures. Plan runs once a frame: it hashes the commands, counts
 * how long each has lasted, groups the steady ones into runs and looks each run up by a key built
 * from its commands' hashes. A run without a texture goes back to the renderer, which draws it and
 * calls Keep before the next Plan, since both stamp pictures with the same frame number. Textures
 * that are dropped wait in a queue until TakeReleased hands them over.
 */
#include "engine/DrawRunCache.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace engine {

namespace {

// 64-bit FNV-1a over the fields, then mixed: cheap, and equal fields give equal numbers.
class Hasher {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            _h = (_h ^ p[i]) * 0x100000001B3ull;
        }
    }
    void Float(float f) {
        // +0 and -0 draw the same.
        std::uint32_t bits = 0;
        if (f != 0.0f) {
            std::memcpy(&bits, &f, sizeof bits);
        }
        Bytes(&bits, sizeof bits);
    }
    void Int(std::uint64_t v) { Bytes(&v, sizeof v); }
    void Colour(Color c) {
        const std::uint8_t v[4] = {c.r, c.g, c.b, c.a};
        Bytes(v, sizeof v);
    }
    void Rect(const ui::Rect& r) {
        Float(r.x);
        Float(r.y);
        Float(r.width);
        Float(r.height);
    }
    // The length goes in first, so that "ab" followed by "c" doesn't feed the same bytes as "a"
    // followed by "bc".
    void Text(std::string_view s) {
        Int(s.size());
        Bytes(s.data(), s.size());
    }
    // Mixes a copy and leaves the running state alone, so more fields can be added afterwards.
    std::uint64_t Value() const {
        std::uint64_t h = _h;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        return h;
    }

private:
    std::uint64_t _h = 0xCBF29CE484222325ull;
};

}  // namespace

std::uint64_t DrawRunCache::HashOf(const DrawCommand& c) {
    Hasher h;
    h.Int(static_cast<std::uint64_t>(c.kind));
    h.Rect(c.rect);
    h.Colour(c.color);
    h.Int(c.gradient.has_value() ? 1 : 0);
    if (c.gradient) {
        h.Colour(c.gradient->topLeft);
        h.Colour(c.gradient->topRight);
        h.Colour(c.gradient->bottomLeft);
        h.Colour(c.gradient->bottomRight);
    }
    h.Float(c.cornerRadius);
    h.Float(c.thickness);
    h.Int(c.points.size());
    for (ui::Vec2 p : c.points) {
        h.Float(p.x);
        h.Float(p.y);
    }
    h.Text(c.name);
    h.Text(c.text);
    h.Float(c.fontSize);
    h.Int(static_cast<std::uint64_t>(c.weight) | static_cast<std::uint64_t>(c.align) << 8 |
          static_cast<std::uint64_t>(c.verticalAlign) << 16);
    // The clip rectangle counts only while clipping is on; commands that differ just in an unused
    // one hash alike.
    h.Int(c.clipped ? 1 : 0);
    if (c.clipped) {
        h.Rect(c.clip);
    }
    // Never 0, so that a sequence of them never mistakes a command for a gap.
    return std::max<std::uint64_t>(h.Value(), 1);
}

std::vector<DrawRunCache::Run> DrawRunCache::Plan(const std::vector<const DrawCommand*>& commands,
                                                  const std::vector<ui::Rect>& boxes) {
    ++_frame;
    std::vector<std::uint64_t> hashes(commands.size(), 0);
    // How many frames in a row each command has been drawn, this one included.
    std::unordered_map<std::uint64_t, std::uint32_t> seen;
    seen.reserve(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (i < boxes.size() && !boxes[i].IsEmpty()) {
            hashes[i] = HashOf(*commands[i]);
            auto before = _lastCommands.find(hashes[i]);
            // The count builds on last frame's table, so a command that occurs twice in one frame
            // still gains only one. A command absent for a frame starts again at 1. The cap keeps
            // the count from overflowing and lies well above kSteadyFrames.
            seen[hashes[i]] =
                before == _lastCommands.end() ? 1 : std::min(before->second + 1, 1000u);
        }
    }
    // Commands with an empty box kept hash 0, and testing that first also stops `seen[...]` from
    // adding an entry for them.
    auto steady = [&](std::size_t i) { return hashes[i] != 0 && seen[hashes[i]] >= kSteadyFrames; };
    std::vector<Run> runs;
    std::unordered_set<std::uint64_t> candidates;
    auto area = [](const ui::Rect& r) { return r.IsEmpty() ? 0.0f : r.width * r.height; };
    auto join = [](const ui::Rect& a, const ui::Rect& b) {
        if (a.IsEmpty()) {
            return b;
        }
        if (b.IsEmpty()) {
            return a;
        }
        return ui::Rect::FromEdges(std::min(a.Left(), b.Left()), std::min(a.Top(), b.Top()),
                                   std::max(a.Right(), b.Right()),
                                   std::max(a.Bottom(), b.Bottom()));
    };
    for (std::size_t i = 0; i < commands.size();) {
        if (!steady(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        Hasher key;
        ui::Rect box;
        while (end < commands.size() && steady(end)) {
            const ui::Rect next = end < boxes.size() ? boxes[end] : ui::Rect{};
            // Two 100x20 boxes at y 0 and y 900 join to 100x920, or 92000 texels, against a limit
            // of 2 * (2000 + 2000) + 4096 = 12096, so the run ends. The `end > i` test lets the
            // first command in whatever its size, which guarantees that the outer loop moves on.
            const ui::Rect joined = join(box, next);
            // A picture is one quad the size of its box: a run ends where joining the next
            // command would leave most of it empty (the counters at the top and the grid at
            // the bottom are two pictures, not one the size of the screen).
            if (end > i && area(joined) > 2.0f * (area(box) + area(next)) + kLooseTexels) {
                break;
            }
            box = joined;
            key.Int(hashes[end]);
            ++end;
        }
        if (end - i >= kMinCommands && !box.IsEmpty()) {
            const std::uint64_t k = key.Value();
            candidates.insert(k);
            if (auto it = _pictures.find(k); it != _pictures.end()) {
                it->second.lastShown = _frame;
                // Uses the area stored with the picture, which is where Keep was told it lies,
                // rather than the box just computed.
                runs.push_back({i, end, k, it->second.texture, it->second.area});
            } else if (_lastRuns.contains(k) && !_refused.contains(k)) {
                runs.push_back({i, end, k, 0, box});
            }
        }
        i = end;
    }
    // Replaced only now, because the loops above compare against the previous frame's tables.
    _lastCommands = std::move(seen);
    _lastRuns = std::move(candidates);
    for (auto it = _pictures.begin(); it != _pictures.end();) {
        if (_frame - it->second.lastShown > kIdleFrames) {
            // Release erases the entry, so the iterator has to step past it first. A picture last
            // shown in frame 100 goes in frame 131.
            auto gone = it++;
            Release(gone);
        } else {
            ++it;
        }
    }
    return runs;
}

void DrawRunCache::Refuse(std::uint64_t key) {
    // Forgotten all at once when there are many: at worst such a run is tried once more.
    if (_refused.size() >= kMaxRefused) {
        _refused.clear();
    }
    _refused.insert(key);
}

bool DrawRunCache::Keep(const Run& run, TextureId texture, const ui::Rect& area,
                        std::int64_t texels) {
    // Texture 0 means "no picture yet" in a Run, so it can't be stored as one.
    if (texture == 0 || texels <= 0 || texels > kMaxTexels) {
        Refuse(run.key);
        return false;
    }
    // Room is made from the pictures shown longest ago; not from this frame's.
    while (_texels + texels > kMaxTexels) {
        auto oldest = _pictures.end();
        for (auto it = _pictures.begin(); it != _pictures.end(); ++it) {
            // Pictures stamped with the current frame are in the runs Plan just returned, or were
            // just kept, so their textures are still needed. If only such pictures remain, the new
            // one is refused.
            if (it->second.lastShown < _frame &&
                (oldest == _pictures.end() || it->second.lastShown < oldest->second.lastShown)) {
                oldest = it;
            }
        }
        if (oldest == _pictures.end()) {
            Refuse(run.key);
            return false;
        }
        Release(oldest);
    }
    // A picture already under this key hands its texture back and its texels are subtracted; plain
    // overwriting would lose the texture and leave the total too high.
    if (auto it = _pictures.find(run.key); it != _pictures.end()) {
        Release(it);
    }
    _pictures[run.key] = {texture, area, texels, _frame};
    _texels += texels;
    return true;
}

// Keeps `_texels` equal to the sum over `_pictures`. The iterator is invalid afterwards.
void DrawRunCache::Release(std::unordered_map<std::uint64_t, Picture>::iterator it) {
    _released.push_back(it->second.texture);
    _texels -= it->second.texels;
    _pictures.erase(it);
}

// The swap empties the queue, so each queued texture is handed over once.
std::vector<TextureId> DrawRunCache::TakeReleased() {
    std::vector<TextureId> out;
    out.swap(_released);
    return out;
}

// The steady counts go too, so a command needs kSteadyFrames frames again before it can join a
// run.
void DrawRunCache::Clear() {
    while (!_pictures.empty()) {
        Release(_pictures.begin());
    }
    _lastCommands.clear();
    _lastRuns.clear();
    _refused.clear();
}

}  // namespace engine
