#include "engine/DrawRunCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::DrawCommand;
using engine::DrawKind;
using engine::DrawRunCache;
using engine::TextureId;
using engine::ui::Rect;

// A frame of `count` small rectangles in a row along the top of the screen.
std::vector<DrawCommand> Row(std::size_t count) {
    std::vector<DrawCommand> frame(count);
    for (std::size_t i = 0; i < count; ++i) {
        frame[i].rect = {static_cast<float>(i) * 10.0f, 0.0f, 8.0f, 8.0f};
    }
    return frame;
}

// Plans one frame, every command drawn straight, its box its rectangle.
std::vector<DrawRunCache::Run> Plan(DrawRunCache& cache, const std::vector<DrawCommand>& frame) {
    std::vector<const DrawCommand*> commands;
    std::vector<Rect> boxes;
    for (const DrawCommand& c : frame) {
        commands.push_back(&c);
        boxes.push_back(c.kind == DrawKind::Text ? Rect{} : c.rect);
    }
    return cache.Plan(commands, boxes);
}

// Plans frames until the cache asks for a picture (or gives up), and keeps it as `texture`.
// Returns the frames it took.
int PlanUntilPictureAsked(DrawRunCache& cache, const std::vector<DrawCommand>& frame,
                          TextureId texture, int maxFrames = 200) {
    for (int f = 1; f <= maxFrames; ++f) {
        const auto runs = Plan(cache, frame);
        for (const DrawRunCache::Run& run : runs) {
            if (run.texture == 0) {
                EXPECT_TRUE(
                    cache.Keep(run, texture, run.area,
                               static_cast<std::int64_t>(run.area.width * run.area.height)));
                return f;
            }
        }
    }
    return -1;
}

TEST(DrawRunCache, AStillRunGetsOnePictureThatIsShownWhileItStaysTheSame) {
    DrawRunCache cache;
    const std::vector<DrawCommand> frame = Row(20);
    const int frames = PlanUntilPictureAsked(cache, frame, 11);
    // Steady for its frames, then seen as one run twice.
    EXPECT_EQ(frames, static_cast<int>(DrawRunCache::kSteadyFrames) + 1);
    for (int f = 0; f < 50; ++f) {
        const auto runs = Plan(cache, frame);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].first, 0u);
        EXPECT_EQ(runs[0].last, 20u);
        EXPECT_EQ(runs[0].texture, TextureId{11});
        EXPECT_EQ(runs[0].area, (Rect{0, 0, 198, 8}));
    }
    EXPECT_TRUE(cache.TakeReleased().empty());
    EXPECT_EQ(cache.Pictures(), 1u);
}

TEST(DrawRunCache, WhatChangesEveryFrameSplitsTheRunsAndAnOldPictureIsGivenBack) {
    DrawRunCache cache;
    std::vector<DrawCommand> frame = Row(40);
    ASSERT_GT(PlanUntilPictureAsked(cache, frame, 11), 0);
    // From now on command 20 moves every frame: the run splits around it, into two new
    // pictures, and the old one goes once it has not been shown for a while.
    std::vector<TextureId> released;
    std::vector<std::pair<std::size_t, std::size_t>> asked;
    TextureId next = 100;
    const int frames =
        static_cast<int>(DrawRunCache::kSteadyFrames + DrawRunCache::kIdleFrames) + 10;
    for (int f = 0; f < frames; ++f) {
        frame[20].rect.y = static_cast<float>(1 + f % 7);
        for (const DrawRunCache::Run& run : Plan(cache, frame)) {
            EXPECT_TRUE(run.last <= 20 || run.first >= 21) << "a run holds the moving command";
            if (run.texture == 0) {
                asked.emplace_back(run.first, run.last);
                EXPECT_TRUE(cache.Keep(run, next++, run.area, 100));
            }
        }
        for (TextureId t : cache.TakeReleased()) {
            released.push_back(t);
        }
    }
    const std::vector<std::pair<std::size_t, std::size_t>> expected = {{0, 20}, {21, 40}};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(released, std::vector<TextureId>{11});
    EXPECT_EQ(cache.Pictures(), 2u);
}

TEST(DrawRunCache, ShortRunsLayersOfTheirOwnAndFarApartCommandsAreNotOnePicture) {
    struct Case {
        const char* name;
        std::size_t count;
        // Changes the frame before planning.
        std::function<void(std::vector<DrawCommand>&)> change;
        std::vector<std::pair<std::size_t, std::size_t>> runs;
    };
    const std::size_t few = DrawRunCache::kMinCommands - 1;
    const Case cases[] = {
        {"too few commands", few, [](std::vector<DrawCommand>&) {}, {}},
        {"a command not drawn straight ends the run",
         30,
         [](std::vector<DrawCommand>& f) { f[15].kind = DrawKind::Text; },
         {{0, 15}, {16, 30}}},
        {"far apart halves are two pictures",
         30,
         [](std::vector<DrawCommand>& f) {
             for (std::size_t i = 15; i < 30; ++i) {
                 f[i].rect.y = 800.0f;
             }
         },
         {{0, 15}, {15, 30}}},
    };
    for (const Case& c : cases) {
        DrawRunCache cache;
        std::vector<DrawCommand> frame = Row(c.count);
        c.change(frame);
        std::vector<std::pair<std::size_t, std::size_t>> asked;
        for (std::uint32_t f = 0; f < DrawRunCache::kSteadyFrames + 5; ++f) {
            for (const DrawRunCache::Run& run : Plan(cache, frame)) {
                if (run.texture == 0) {
                    asked.emplace_back(run.first, run.last);
                    cache.Keep(run, 5 + asked.size(), run.area, 100);
                }
            }
        }
        EXPECT_EQ(asked, c.runs) << c.name;
    }
}

TEST(DrawRunCache, PicturesStayUnderTheBoundAndTheLeastRecentlyShownGoFirst) {
    const std::int64_t half = DrawRunCache::kMaxTexels / 2 + 1;
    // Plans frames made by `frameAt` and keeps each picture asked for at `texels`, as
    // `texture`; false as soon as one is refused.
    auto keepAll = [](DrawRunCache& cache,
                      const std::function<std::vector<DrawCommand>(int)>& frameAt,
                      TextureId texture, std::int64_t texels) {
        for (int f = 0; f < static_cast<int>(DrawRunCache::kSteadyFrames) + 5; ++f) {
            const std::vector<DrawCommand> frame = frameAt(f);
            for (const DrawRunCache::Run& run : Plan(cache, frame)) {
                if (run.texture == 0) {
                    return cache.Keep(run, texture, run.area, texels);
                }
            }
        }
        return false;
    };
    const std::vector<DrawCommand> a = Row(20);
    std::vector<DrawCommand> b = Row(20);
    for (DrawCommand& c : b) {
        c.rect.y = 20.0f;
    }
    {
        DrawRunCache cache;
        EXPECT_FALSE(keepAll(
            cache, [&](int) { return a; }, 1, DrawRunCache::kMaxTexels + 1));
        EXPECT_EQ(cache.Pictures(), 0u);
        EXPECT_EQ(cache.Texels(), 0);
    }
    DrawRunCache cache;
    // While the first picture is made, the second row is there already, but every other
    // command of it changes every frame, so it makes no run yet.
    auto both = [&](int f) {
        std::vector<DrawCommand> frame = a;
        for (const DrawCommand& c : b) {
            frame.push_back(c);
            DrawCommand moving = c;
            moving.rect.x = 600.0f + static_cast<float>(f);
            frame.push_back(moving);
        }
        return frame;
    };
    EXPECT_TRUE(keepAll(cache, both, 1, half));
    // Then only the second row is left: its picture does not fit beside the first, which is
    // no longer shown, and which goes.
    EXPECT_TRUE(keepAll(
        cache, [&](int) { return b; }, 2, half));
    EXPECT_EQ(cache.TakeReleased(), std::vector<TextureId>{1});
    EXPECT_EQ(cache.Texels(), half);
    EXPECT_EQ(cache.Pictures(), 1u);
    cache.Clear();
    EXPECT_EQ(cache.TakeReleased(), std::vector<TextureId>{2});
    EXPECT_EQ(cache.Texels(), 0);
}

TEST(DrawRunCache, EveryFieldThatChangesThePictureChangesTheHash) {
    DrawCommand base;
    base.rect = {1, 2, 3, 4};
    const std::uint64_t h = DrawRunCache::HashOf(base);
    EXPECT_EQ(DrawRunCache::HashOf(base), h);
    const std::function<void(DrawCommand&)> changes[] = {
        [](DrawCommand& c) { c.kind = DrawKind::FillEllipse; },
        [](DrawCommand& c) { c.rect.x += 0.25f; },
        [](DrawCommand& c) { c.rect.height += 1.0f; },
        [](DrawCommand& c) { c.color.a = 100; },
        [](DrawCommand& c) { c.gradient = engine::ColorGradient::Solid(c.color); },
        [](DrawCommand& c) { c.cornerRadius = 2.0f; },
        [](DrawCommand& c) { c.thickness = 2.0f; },
        [](DrawCommand& c) {
            c.points = {{1, 1}};
        },
        [](DrawCommand& c) { c.name = "coin"; },
        [](DrawCommand& c) { c.text = "7"; },
        [](DrawCommand& c) { c.fontSize = 12.0f; },
        [](DrawCommand& c) { c.weight = engine::FontWeight::Bold; },
        [](DrawCommand& c) { c.align = engine::TextAlign::Left; },
        [](DrawCommand& c) { c.verticalAlign = engine::TextVerticalAlign::Top; },
        [](DrawCommand& c) { c.clipped = true; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        DrawCommand c = base;
        changes[i](c);
        EXPECT_NE(DrawRunCache::HashOf(c), h) << "change " << i;
    }
    DrawCommand layered = base;
    layered.layer = 4;
    EXPECT_EQ(DrawRunCache::HashOf(layered), h) << "the layer only orders, it draws nothing";
}

}  // namespace
