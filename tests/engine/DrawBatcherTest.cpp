/*
 * Feeds draw commands to a batcher and checks the triangles and runs that come out. Shapes and
 * images go in one at a time and add indices to one shared mesh, where a run covers neighbouring
 * indices with the same texture and clip. Solid texture, cover area, disc atlas and cutting to
 * clips are set before the first command they should affect. For shapes drawn from the disc sheet,
 * a small sampler works out the cover of single pixels from the mesh, so that areas and edges can
 * be checked without a graphics device.
 */
#include "engine/DrawBatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::DrawBatch;
using engine::DrawBatcher;
using engine::DrawCommand;
using engine::DrawKind;
using engine::TextureId;
using engine::ui::Rect;

// The ids only have to differ from each other and from 0, which marks a run without a texture.
constexpr TextureId kAtlas = 7;
constexpr TextureId kSprite = 9;

// One step of a frame: a shape, or an image with a texture; clipped when `clip` is set.
struct Step {
    bool image;
    // Read for images only. A shape takes its texture from the batcher, so the cases put 0 here
    // for shapes.
    TextureId texture;
    Rect rect;
    std::optional<Rect> clip;
};

// Indices of one step: an image is a quad; a rectangle without a soft edge a fan of four.
constexpr int kImageIndices = 6;
constexpr int kShapeIndices = 12;

// `clip` is filled in even for a step without one, as an empty rectangle. Only `clipped` tells
// whether it counts.
DrawCommand CommandFor(const Step& s) {
    DrawCommand c;
    c.kind = s.image ? DrawKind::Sprite : DrawKind::FillRect;
    c.rect = s.rect;
    c.clipped = s.clip.has_value();
    c.clip = s.clip.value_or(Rect{});
    return c;
}

// What a batch is expected to be: its texture, its clip and how many of the steps that are
// drawn (in order) it holds.
struct Run {
    TextureId texture;
    std::optional<Rect> clip;
    // Counts drawn steps only: a step dropped for lying outside its clip belongs to no run.
    int steps;
};

struct BatchCase {
    const char* name;
    // With 0 the batcher has no solid texture, so shapes form runs of texture 0 and cannot share
    // one with an image.
    TextureId solid;
    std::vector<Step> steps;
    std::vector<Run> runs;
};

// Spans 10 to 30 on both axes and so lies wholly inside both clips.
const Rect kBox{10, 10, 20, 20};
const Rect kClip{0, 0, 100, 100};
const Rect kOtherClip{0, 0, 50, 200};
// Straddles the edge of kClip.
const Rect kAcross{90, 10, 20, 20};
// Straddles the right edges of both clips.
const Rect kAcrossBoth{40, 10, 70, 20};
// Wholly below kClip.
const Rect kOutside{10, 150, 20, 20};

class DrawBatcherRuns : public ::testing::TestWithParam<BatchCase> {};

TEST_P(DrawBatcherRuns, CommandsTurnIntoTheExpectedRunsInTheirOrder) {
    const BatchCase& c = GetParam();
    DrawBatcher batcher;
    // The coordinates are small but neither 0 nor 1, so that shape vertices can be told from the
    // corners of an image further down.
    batcher.SetSolidTexture(c.solid, {0.001f, 0.002f});
    // The index counts of the steps that are drawn, in order.
    std::vector<int> drawn;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        const DrawCommand command = CommandFor(s);
        // The growth of the index list shows whether a step was drawn. A dropped step adds nothing
        // and leaves no entry in `drawn`.
        const std::size_t before = batcher.Mesh().indices.size();
        if (s.image) {
            batcher.AddImage(command, s.texture, s.rect, {0, 0, 1, 1},
                             engine::ColorGradient::Solid(engine::Color::White()));
        } else {
            batcher.AddShape(command, 0.0f);
        }
        const int added = static_cast<int>(batcher.Mesh().indices.size() - before);
        if (added > 0) {
            EXPECT_EQ(added, s.image ? kImageIndices : kShapeIndices) << "step " << i;
            drawn.push_back(added);
        }
    }
    const std::vector<DrawBatch>& batches = batcher.Batches();
    ASSERT_EQ(batches.size(), c.runs.size());
    // `next` is the index at which the coming run has to start, while `step` counts the drawn
    // steps already assigned to a run.
    int next = 0;
    std::size_t step = 0;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        EXPECT_EQ(batches[i].texture, c.runs[i].texture) << "run " << i;
        EXPECT_EQ(batches[i].clip, c.runs[i].clip) << "run " << i;
        // Runs follow each other through the index list without gaps, in the order added.
        EXPECT_EQ(batches[i].firstIndex, next) << "run " << i;
        int expected = 0;
        // The second condition keeps a run that claims more steps than were drawn from reading
        // past the end of `drawn`. The index count then fails to match instead.
        for (int k = 0; k < c.runs[i].steps && step < drawn.size(); ++k) {
            expected += drawn[step++];
        }
        EXPECT_EQ(batches[i].indexCount, expected) << "run " << i;
        next += batches[i].indexCount;
    }
    // No drawn step may be left over, and the last run has to end where the index list ends.
    EXPECT_EQ(step, drawn.size());
    EXPECT_EQ(next, static_cast<int>(batcher.Mesh().indices.size()));
    // Shapes take the solid texture's white texel.
    if (c.solid != 0) {
        for (const auto& v : batcher.Mesh().vertices) {
            // Images are added with texture coordinates from 0 to 1, so their corners have a u of
            // 0 or 1. Any other u belongs to a shape and must be the texel set above.
            if (v.uv.x != 0.0f && v.uv.x != 1.0f) {
                EXPECT_FLOAT_EQ(v.uv.x, 0.001f);
                EXPECT_FLOAT_EQ(v.uv.y, 0.002f);
            }
        }
    }
}

// In the crossing case `kAcross` reaches x = 110 while `kClip` ends at 100, so the two middle
// steps keep the clip and share a run, giving 1, 2 and 1 steps. In the last case the two middle
// steps vanish and do not split their neighbours, which leaves one run of 2.
INSTANTIATE_TEST_SUITE_P(
    Frames, DrawBatcherRuns,
    ::testing::Values(
        BatchCase{"ShapesAndAtlasImagesShareOneRun",
                  kAtlas,
                  {{false, 0, kBox, {}}, {true, kAtlas, kBox, {}}, {false, 0, kBox, {}}},
                  {{kAtlas, {}, 3}}},
        BatchCase{"UntexturedShapesSplitFromImages",
                  0,
                  {{false, 0, kBox, {}}, {true, kAtlas, kBox, {}}, {false, 0, kBox, {}}},
                  {{0, {}, 1}, {kAtlas, {}, 1}, {0, {}, 1}}},
        BatchCase{"AnotherTextureSplitsTheRunAndOrderIsKept",
                  kAtlas,
                  {{false, 0, kBox, {}},
                   {true, kSprite, kBox, {}},
                   {true, kSprite, kBox, {}},
                   {false, 0, kBox, {}}},
                  {{kAtlas, {}, 1}, {kSprite, {}, 2}, {kAtlas, {}, 1}}},
        BatchCase{"WhollyInsideItsClipNeedsNoClip",
                  kAtlas,
                  {{false, 0, kBox, {}}, {false, 0, kBox, kClip}, {true, kAtlas, kBox, kClip}},
                  {{kAtlas, {}, 3}}},
        BatchCase{"CrossingItsClipKeepsTheClipAndSplits",
                  kAtlas,
                  {{false, 0, kBox, {}},
                   {false, 0, kAcross, kClip},
                   {true, kAtlas, kAcross, kClip},
                   {false, 0, kBox, {}}},
                  {{kAtlas, {}, 1}, {kAtlas, kClip, 2}, {kAtlas, {}, 1}}},
        BatchCase{"AnotherClipSplits",
                  kAtlas,
                  {{false, 0, kAcrossBoth, kClip}, {false, 0, kAcrossBoth, kOtherClip}},
                  {{kAtlas, kClip, 1}, {kAtlas, kOtherClip, 1}}},
        BatchCase{"WhollyOutsideItsClipIsNotDrawn",
                  kAtlas,
                  {{false, 0, kBox, {}},
                   {false, 0, kOutside, kClip},
                   {true, kAtlas, kOutside, kClip},
                   {false, 0, kBox, {}}},
                  {{kAtlas, {}, 2}}}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

TEST(DrawBatcher, SoftEdgesCountWhenDecidingWhetherAShapeNeedsItsClip) {
    DrawBatcher batcher;
    DrawCommand c;
    c.kind = DrawKind::FillEllipse;
    // The ellipse ends half a pixel inside the clip, its soft edge a pixel further: it needs
    // the clip to keep the soft edge out.
    c.rect = {10, 10, 89.5f, 20};
    c.clipped = true;
    c.clip = kClip;
    batcher.AddShape(c, 1.0f);
    ASSERT_EQ(batcher.Batches().size(), 1u);
    EXPECT_EQ(batcher.Batches()[0].clip, std::optional<Rect>(kClip));
    // The bounds have to enclose the soft edge too. If a vertex lay beyond them, a comparison of
    // bounds and clip could take a shape for inside while part of it sticks out.
    for (const auto& v : batcher.Mesh().vertices) {
        EXPECT_LE(v.position.x, DrawBatcher::ShapeBounds(c, 1.0f).Right());
    }
}

TEST(DrawBatcher, TextImagesSitInTheirBoxByAlignmentOnWholePixels) {
    struct Case {
        engine::TextAlign align;
        engine::TextVerticalAlign vertical;
        Rect expected;
    } cases[] = {
        {engine::TextAlign::Left, engine::TextVerticalAlign::Top, {10, 20, 30, 10}},
        {engine::TextAlign::Center, engine::TextVerticalAlign::Middle, {45, 35, 30, 10}},
        {engine::TextAlign::Right, engine::TextVerticalAlign::Bottom, {80, 50, 30, 10}},
    };
    // For the centred case x = 10.2 + (100 - 30) / 2 = 45.2 and y = 20.2 + (40 - 10) / 2 = 35.2,
    // which become 45 and 35. At whole pixels the texels of the text image line up with the screen
    // and are not blurred by filtering.
    for (const Case& c : cases) {
        DrawCommand text;
        text.kind = DrawKind::Text;
        text.rect = {10.2f, 20.2f, 100.0f, 40.0f};
        text.align = c.align;
        text.verticalAlign = c.vertical;
        EXPECT_EQ(DrawBatcher::TextQuad(text, 30, 10), c.expected);
    }
}

TEST(DrawBatcher, InvisibleCommandsAndWhatAnOpaqueCoverHidesAreNotDrawn) {
    const Rect screen{0, 0, 540, 960};
    struct Case {
        const char* name;
        DrawCommand last;
        // Shapes left: the first panel (0 or 1), the last command (0 or 1).
        int quadsBefore;
        // With 0 in `quadsBefore` the last command must have removed the first panel. With 0 here
        // the last command itself must add nothing.
        int quadsLast;
    };
    auto rect = [](Rect r, engine::Color color, float radius = 0.0f) {
        DrawCommand c;
        c.rect = r;
        c.color = color;
        c.cornerRadius = radius;
        return c;
    };
    // The two ends differ in colour but are both fully opaque, and opacity is what lets a gradient
    // act as a cover.
    DrawCommand gradientCover = rect(screen, engine::Color::White());
    gradientCover.gradient = engine::ColorGradient::Vertical(engine::Color::FromHex(0x102030FF),
                                                             engine::Color::FromHex(0x000000FF));
    DrawCommand seeThroughGradient = gradientCover;
    // One corner below full alpha is enough for the panel beneath to show through, so it has to
    // stay.
    seeThroughGradient.gradient->bottomLeft.a = 200;
    DrawCommand clippedCover = rect(screen, engine::Color::FromHex(0x000000FF));
    clippedCover.clipped = true;
    clippedCover.clip = {0, 0, 540, 400};
    // The last two hex digits are the alpha, so 00 is invisible, FF opaque and F0 still
    // see-through. The covers that fail each leave something in view: rounded corners, the bottom
    // row of pixels with a height of 959, or all that lies below the clip's end at 400.
    Case cases[] = {
        {"transparent catcher", rect(screen, engine::Color::FromHex(0xFFFFFF00)), 1, 0},
        {"opaque cover", rect(screen, engine::Color::FromHex(0x000000FF)), 0, 1},
        {"opaque gradient cover", gradientCover, 0, 1},
        {"half-transparent cover", rect(screen, engine::Color::FromHex(0x000000F0)), 1, 1},
        {"see-through gradient", seeThroughGradient, 1, 1},
        {"rounded cover", rect(screen, engine::Color::FromHex(0x000000FF), 12.0f), 1, 1},
        {"too small", rect({0, 0, 540, 959}, engine::Color::FromHex(0x000000FF)), 1, 1},
        {"clipped cover", clippedCover, 1, 1},
    };
    for (const Case& c : cases) {
        DrawBatcher batcher;
        batcher.SetSolidTexture(kAtlas, {0.5f, 0.5f});
        batcher.SetCoverArea(screen);
        batcher.AddShape(rect(kBox, engine::Color::FromHex(0xFF0000FF)), 0.0f);
        const std::size_t before = batcher.Mesh().indices.size();
        batcher.AddShape(c.last, 0.0f);
        const std::size_t total = batcher.Mesh().indices.size();
        const std::size_t one = static_cast<std::size_t>(kShapeIndices);
        // The panel had added its 12 indices before the cover came. A total of 12 afterwards means
        // that they were thrown away and not just drawn over.
        if (c.quadsBefore == 0) {
            // Only the cover is left.
            EXPECT_EQ(total, one) << c.name;
        } else {
            EXPECT_EQ(before, one) << c.name;
            if (c.quadsLast == 0) {
                EXPECT_EQ(total, before) << c.name;
            } else {
                // Only growth is asked for, since the rounded cover needs more triangles than the
                // fan of a square one.
                EXPECT_GT(total, before) << c.name;
            }
        }
    }
    DrawBatcher images;
    images.AddImage(DrawCommand{}, kAtlas, kBox, {0, 0, 1, 1},
                    engine::ColorGradient::Solid(engine::Color::FromHex(0xFFFFFF00)));
    EXPECT_TRUE(images.Empty());
}

TEST(DrawBatcher, ClearForgetsGeometryButKeepsTheSolidTexture) {
    DrawBatcher batcher;
    batcher.SetSolidTexture(kAtlas, {0.5f, 0.5f});
    DrawCommand c;
    c.rect = kBox;
    batcher.AddShape(c);
    batcher.Clear();
    EXPECT_TRUE(batcher.Empty());
    EXPECT_TRUE(batcher.Mesh().indices.empty());
    // The solid texture is not set again, so the run's texture below can only come from the
    // setting made before `Clear`.
    batcher.AddShape(c);
    ASSERT_EQ(batcher.Batches().size(), 1u);
    EXPECT_EQ(batcher.Batches()[0].texture, kAtlas);
}

}  // namespace

namespace {

using engine::Color;

DrawCommand Shape(DrawKind kind, Rect rect, Color color, float radius = 0.0f,
                  float thickness = 1.0f) {
    DrawCommand c;
    c.kind = kind;
    c.rect = rect;
    c.color = color;
    c.cornerRadius = radius;
    c.thickness = thickness;
    return c;
}

TEST(DrawBatcher, AnOpaqueRimAlongAFillsOutlineTakesOverItsSoftEdge) {
    const Color solid = Color::FromHex(0x223344FF);
    const Color seeThrough = Color::FromHex(0x22334480);
    const Rect box{10, 10, 80, 60};
    // Set in by `d` on every side.
    auto in = [&](float d) {
        // A negative `d` grows the box instead, which one case uses for a rim outside the fill.
        return Rect{box.x + d, box.y + d, box.width - 2 * d, box.height - 2 * d};
    };
    DrawCommand clippedRim = Shape(DrawKind::OutlineRect, box, solid, 12.0f, 2.0f);
    clippedRim.clipped = true;
    clippedRim.clip = {0, 0, 50, 50};
    struct Case {
        const char* name;
        DrawCommand fill;
        DrawCommand rim;
        bool hidden;
    };
    // A rim's thickness lies half on each side of its rectangle. Set in by 1.5 with a thickness of
    // 3 it reaches out exactly to the fill's outline, and its corner radius of 14 - 1.5 = 12.5
    // keeps the corners parallel. Set in by 3 with a thickness of 2 it stops 2 short of the
    // outline and leaves the soft edge in view.
    const Case cases[] = {
        {"a rim on the outline", Shape(DrawKind::FillRect, box, solid, 12.0f),
         Shape(DrawKind::OutlineRect, box, solid, 12.0f, 2.0f), true},
        {"a rim flush inside", Shape(DrawKind::FillRect, box, solid, 14.0f),
         Shape(DrawKind::OutlineRect, in(1.5f), solid, 12.5f, 3.0f), true},
        {"square corners", Shape(DrawKind::FillRect, box, solid),
         Shape(DrawKind::OutlineRect, in(1.0f), solid, 0.0f, 2.0f), true},
        {"a ring round a disc", Shape(DrawKind::FillEllipse, box, solid),
         Shape(DrawKind::OutlineEllipse, in(1.0f), solid, 0.0f, 2.0f), true},
        {"a see-through rim", Shape(DrawKind::FillRect, box, solid, 12.0f),
         Shape(DrawKind::OutlineRect, box, seeThrough, 12.0f, 2.0f), false},
        {"a hairline rim", Shape(DrawKind::FillRect, box, solid, 12.0f),
         Shape(DrawKind::OutlineRect, box, solid, 12.0f, 1.0f), false},
        {"a rim set in deeper than its half width", Shape(DrawKind::FillRect, box, solid, 14.0f),
         Shape(DrawKind::OutlineRect, in(3.0f), solid, 11.0f, 2.0f), false},
        {"a rim outside the fill", Shape(DrawKind::FillRect, box, solid, 12.0f),
         Shape(DrawKind::OutlineRect, in(-2.0f), solid, 14.0f, 2.0f), false},
        {"other corners", Shape(DrawKind::FillRect, box, solid, 12.0f),
         Shape(DrawKind::OutlineRect, box, solid, 6.0f, 2.0f), false},
        {"a rim of another shape", Shape(DrawKind::FillRect, box, solid, 12.0f),
         Shape(DrawKind::OutlineEllipse, box, solid, 0.0f, 2.0f), false},
        {"a rim in another clip", Shape(DrawKind::FillRect, box, solid, 12.0f), clippedRim, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawBatcher::RimHidesSoftEdge(c.fill, c.rim), c.hidden) << c.name;
        // In the batcher: the pair loses exactly the fill's soft edge, and the run still holds
        // every index that is left.
        DrawBatcher alone;
        alone.AddShape(c.fill);
        const std::size_t fillIndices = alone.Mesh().indices.size();
        // `AppendShape` returns the place in the index list where the soft edge begins. For a lone
        // fill that is also the number of indices in its body, which is what must remain once a
        // rim takes over the edge.
        engine::DrawListMesh bare;
        const std::size_t edge = bare.AppendShape(c.fill);
        ASSERT_LT(edge, bare.indices.size()) << c.name;
        DrawBatcher rimOnly;
        rimOnly.AddShape(c.rim);
        const std::size_t rimIndices = rimOnly.Mesh().indices.size();
        DrawBatcher pair;
        pair.AddShape(c.fill);
        pair.AddShape(c.rim);
        const std::size_t expected = c.hidden ? edge + rimIndices : fillIndices + rimIndices;
        EXPECT_EQ(pair.Mesh().indices.size(), expected) << c.name;
        // Taking the soft edge out shortens the index list after the fill's run was counted, so
        // the run's count has to shrink with it.
        int inBatches = 0;
        for (const DrawBatch& b : pair.Batches()) {
            inBatches += b.indexCount;
        }
        EXPECT_EQ(inBatches, static_cast<int>(pair.Mesh().indices.size())) << c.name;
    }
    // Something drawn between the two keeps the fill's soft edge.
    DrawBatcher between;
    // The dot at the corner of the screen does not touch the box. It still counts as something
    // between, because the rim has to follow its fill directly in drawing order.
    between.AddShape(cases[0].fill);
    const std::size_t fillIndices = between.Mesh().indices.size();
    between.AddShape(Shape(DrawKind::FillRect, {0, 0, 4, 4}, solid));
    const std::size_t dotIndices = between.Mesh().indices.size() - fillIndices;
    between.AddShape(cases[0].rim);
    DrawBatcher direct;
    direct.AddShape(cases[0].rim);
    EXPECT_EQ(between.Mesh().indices.size(),
              fillIndices + dotIndices + direct.Mesh().indices.size());
}

}  // namespace

namespace {

using engine::DiscSheet;
using engine::DrawListMesh;
using engine::ui::Vec2;

// A batcher whose atlas is the disc sheet alone, with a sampler that shows what a filtering
// driver makes of the mesh: the cover (0 to 1) at a pixel's centre.
class DiscAtlas {
public:
    // Works only because `_sheet` is declared before `_pixels`: members are built in the order of
    // their declaration, not in that of this list.
    DiscAtlas() : _pixels(_sheet.Pixels()) {
        // The sheet sits at the origin of an atlas of exactly its own size, so a texture
        // coordinate times the sheet's size gives a position in texels without any offset.
        _batcher.SetDiscAtlas(
            {kAtlas,
             {0.0f, 0.0f},
             {static_cast<float>(_sheet.Width()), static_cast<float>(_sheet.Height())}});
    }

    DrawBatcher& Batcher() { return _batcher; }
    const DiscSheet& Sheet() const { return _sheet; }

    // The cover at pixel `x`, `y` (its centre), the vertex alpha times the filtered texel.
    float Cover(int x, int y) const {
        const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        const DrawListMesh& mesh = _batcher.Mesh();
        // Takes the first triangle that contains the point and returns at once, so overlapping
        // triangles are not blended. That suits a mesh holding a single shape whose quads lie side
        // by side.
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const DrawListMesh::Vertex& a =
                mesh.vertices[static_cast<std::size_t>(mesh.indices[i])];
            const DrawListMesh::Vertex& b =
                mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 1])];
            const DrawListMesh::Vertex& c =
                mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 2])];
            const float area = Cross(b.position - a.position, c.position - a.position);
            // A triangle without area covers no pixel, and the weights below divide by the area.
            if (area == 0.0f) {
                continue;
            }
            // The weights are shares of the signed area, so either winding gives the same result.
            // For corners (0,0), (4,0) and (0,4) and the point (1,1), `area` is 16, `wb` and `wc`
            // are 4 / 16 = 0.25 each and `wa` is 0.5.
            const float wb = Cross(p - a.position, c.position - a.position) / area;
            const float wc = Cross(b.position - a.position, p - a.position) / area;
            const float wa = 1.0f - wb - wc;
            // A weight of exactly 0 is let through, so a pixel centre on the edge shared by two
            // quads is found in the first of them and not lost between both.
            if (wa < 0.0f || wb < 0.0f || wc < 0.0f) {
                continue;
            }
            const Vec2 uv = a.uv * wa + b.uv * wb + c.uv * wc;
            const float alpha = (a.color.a * wa + b.color.a * wb + c.color.a * wc) / 255.0f;
            return alpha * Filtered(uv);
        }
        return 0.0f;
    }

private:
    static float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    float Texel(int x, int y) const {
        // Filtering at the rim of the sheet asks for neighbours one texel outside. Those repeat
        // the edge texel.
        x = std::clamp(x, 0, _sheet.Width() - 1);
        y = std::clamp(y, 0, _sheet.Height() - 1);
        return static_cast<float>(_pixels[static_cast<std::size_t>(y) * _sheet.Width() + x] >> 24) /
               255.0f;
    }
    // Linear filtering, texel centres at half texels.
    float Filtered(Vec2 uv) const {
        // At 3.0 texels `tx` is 2.5, so texels 2 and 3 count half each. `floor` is needed because
        // `tx` falls to -0.5 at the left edge, where a plain cast would give 0 instead of -1 and
        // turn the weight negative.
        const float tx = uv.x * static_cast<float>(_sheet.Width()) - 0.5f;
        const float ty = uv.y * static_cast<float>(_sheet.Height()) - 0.5f;
        const int x = static_cast<int>(std::floor(tx)), y = static_cast<int>(std::floor(ty));
        const float fx = tx - static_cast<float>(x), fy = ty - static_cast<float>(y);
        return (Texel(x, y) * (1 - fx) + Texel(x + 1, y) * fx) * (1 - fy) +
               (Texel(x, y + 1) * (1 - fx) + Texel(x + 1, y + 1) * fx) * fy;
    }

    DiscSheet _sheet;
    std::vector<std::uint32_t> _pixels;
    DrawBatcher _batcher;
};

TEST(DrawBatcher, ShapesDrawnFromDiscsCoverTheirAreaAndFadeOnTheirOutline) {
    constexpr float kPi = 3.14159265f;
    struct Case {
        const char* what;
        DrawKind kind;
        Rect rect;
        float radius;
        int indices;
        float area;
    };
    // A corner of radius r takes r * r * (4 - pi) / 4 off the rectangle, so four of radius 8 take
    // (4 - pi) * 64. The pill's radius of 30 is held to 12, half its height, hence the 144. With
    // no straight part left at its ends it needs 36 indices, six quads, where the panel needs 54,
    // nine quads.
    const Case cases[] = {
        {"small dot", DrawKind::FillEllipse, {20.3f, 20.6f, 3.0f, 3.0f}, 0, 24, kPi * 2.25f},
        {"circle", DrawKind::FillEllipse, {10.0f, 10.0f, 40.0f, 40.0f}, 0, 24, kPi * 400.0f},
        {"big circle", DrawKind::FillEllipse, {5.5f, 5.5f, 120.0f, 120.0f}, 0, 24, kPi * 3600.0f},
        {"ellipse", DrawKind::FillEllipse, {10.2f, 10.7f, 60.0f, 40.0f}, 0, 24, kPi * 600.0f},
        {"panel",
         DrawKind::FillRect,
         {10.0f, 10.0f, 100.0f, 40.0f},
         8,
         54,
         4000.0f - (4.0f - kPi) * 64.0f},
        {"pill",
         DrawKind::FillRect,
         {10.5f, 10.0f, 80.0f, 24.0f},
         30,
         36,
         80.0f * 24.0f - (4.0f - kPi) * 144.0f},
        {"small corners",
         DrawKind::FillRect,
         {10.0f, 10.3f, 30.0f, 20.0f},
         1.5f,
         54,
         600.0f - (4.0f - kPi) * 2.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiscAtlas atlas;
        atlas.Batcher().AddShape(Shape(c.kind, c.rect, Color{200, 100, 50, 255}, c.radius));
        ASSERT_EQ(atlas.Batcher().Batches().size(), 1u);
        EXPECT_EQ(atlas.Batcher().Batches()[0].texture, kAtlas);
        EXPECT_EQ(atlas.Batcher().Mesh().indices.size(), static_cast<std::size_t>(c.indices));
        float area = 0.0f;
        // The largest case ends at 5.5 + 120 = 125.5, so 140 pixels each way hold the shapes and
        // their soft edges.
        for (int y = 0; y < 140; ++y) {
            for (int x = 0; x < 140; ++x) {
                area += atlas.Cover(x, y);
            }
        }
        // One percent alone would be too strict for the dot, whose area is about 7 pixels, so a
        // whole pixel is allowed on top.
        EXPECT_NEAR(area, c.area, c.area * 0.01f + 1.0f);
        // Across the middle of each side: solid a pixel in, clear a pixel out, and the edge
        // itself half covered.
        const Rect& r = c.rect;
        const int midX = static_cast<int>(r.x + r.width * 0.5f);
        const int midY = static_cast<int>(r.y + r.height * 0.5f);
        auto coverAtX = [&](float x) { return atlas.Cover(static_cast<int>(std::floor(x)), midY); };
        auto coverAtY = [&](float y) { return atlas.Cover(midX, static_cast<int>(std::floor(y))); };
        EXPECT_GT(coverAtX(r.Left() + 1.0f), 0.9f);
        EXPECT_LT(coverAtX(r.Left() - 1.0f), 0.1f);
        EXPECT_GT(coverAtY(r.Bottom() - 1.0f), 0.9f);
        EXPECT_LT(coverAtY(r.Bottom() + 1.0f), 0.1f);
    }
}

TEST(DrawBatcher, ShapesTheDiscsDoNotSuitStayUntexturedGeometry) {
    struct Case {
        const char* what;
        DrawKind kind;
        Rect rect;
        float radius;
        float feather;
    };
    // The speck has a radius of 0.5, the huge circle 150 and the huge corners 100, for which the
    // sheet has no disc. The flat ellipse is three times as wide as high, while the 60 by 40 one
    // above still uses a disc. A soft edge of 2 does not match the one drawn into the discs.
    const Case cases[] = {
        {"flat ellipse", DrawKind::FillEllipse, {0, 0, 60, 20}, 0, 1.0f},
        {"huge circle", DrawKind::FillEllipse, {0, 0, 300, 300}, 0, 1.0f},
        {"speck", DrawKind::FillEllipse, {0, 0, 1, 1}, 0, 1.0f},
        {"square corners", DrawKind::FillRect, {0, 0, 60, 20}, 0, 1.0f},
        {"huge corners", DrawKind::FillRect, {0, 0, 300, 300}, 100, 1.0f},
        {"another soft edge", DrawKind::FillEllipse, {0, 0, 20, 20}, 0, 2.0f},
        {"outline", DrawKind::OutlineRect, {0, 0, 60, 20}, 6, 1.0f},
    };
    for (const Case& c : cases) {
        DiscAtlas atlas;
        atlas.Batcher().AddShape(Shape(c.kind, c.rect, Color{}, c.radius), c.feather);
        ASSERT_EQ(atlas.Batcher().Batches().size(), 1u) << c.what;
        EXPECT_EQ(atlas.Batcher().Batches()[0].texture, TextureId{0}) << c.what;
    }
}

TEST(DrawBatcher, AnUntexturedShapeJoinsACallOfTheAtlasAtItsWhiteSquareButStartsNoneOfItsOwn) {
    DiscAtlas atlas;
    DrawBatcher& batcher = atlas.Batcher();
    const DrawCommand square = Shape(DrawKind::FillRect, kBox, Color{});
    const DrawCommand disc = Shape(DrawKind::FillEllipse, kBox, Color{});
    DrawCommand clippedSquare = square;
    clippedSquare.clipped = true;
    // `kBox` starts at 10 and this clip at 15, so the square crosses its clip and really needs it.
    clippedSquare.clip = {15, 15, 50, 50};
    DrawCommand sprite = square;
    sprite.kind = DrawKind::Sprite;

    batcher.AddShape(square);
    batcher.AddShape(disc);
    // These two marks enclose the vertices of the square that joins the disc's run, so that their
    // texture coordinates can be checked on their own.
    const std::size_t joined = batcher.Mesh().vertices.size();
    batcher.AddShape(square);
    const std::size_t joinedEnd = batcher.Mesh().vertices.size();
    // A clip of its own, then another texture: no call of the atlas to join.
    batcher.AddShape(clippedSquare);
    batcher.AddShape(disc);
    batcher.AddImage(sprite, kSprite, kBox, {0, 0, 1, 1}, engine::ColorGradient::Solid(Color{}));
    batcher.AddShape(square);

    // Seven commands give six runs. The first square comes before any atlas run and stays
    // untextured, the second joins the disc before it, and the clipped one needs a run of its own.
    // The last follows the sprite and starts another untextured run.
    const std::vector<TextureId> expected = {0, kAtlas, 0, kAtlas, kSprite, 0};
    ASSERT_EQ(batcher.Batches().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(batcher.Batches()[i].texture, expected[i]) << i;
    }
    const Vec2 white = atlas.Sheet().WhiteCentre();
    // All the vertices share one point in the middle of the white square, so filtering reads plain
    // opaque white there and the vertex colour comes out unchanged.
    for (std::size_t i = joined; i < joinedEnd; ++i) {
        const Vec2 uv = batcher.Mesh().vertices[i].uv;
        EXPECT_FLOAT_EQ(uv.x * static_cast<float>(atlas.Sheet().Width()), white.x);
        EXPECT_FLOAT_EQ(uv.y * static_cast<float>(atlas.Sheet().Height()), white.y);
    }

    // Cut to its clip, a shape needs no clip of its call and so joins the atlas's.
    DiscAtlas cutting;
    cutting.Batcher().SetCutToClip(true);
    // The disc goes first because the square can only join an atlas run that is already open.
    cutting.Batcher().AddShape(disc);
    cutting.Batcher().AddShape(clippedSquare);
    ASSERT_EQ(cutting.Batcher().Batches().size(), 1u);
    EXPECT_EQ(cutting.Batcher().Batches()[0].texture, kAtlas);
}

}  // namespace

namespace {

TEST(DrawBatcher, CuttingToClipsKeepsEveryCommandInsideItsClipInBatchesWithoutAny) {
    DrawBatcher batcher;
    batcher.SetCutToClip(true);
    auto clipped = [](DrawCommand c, const Rect& clip) {
        c.clipped = true;
        c.clip = clip;
        return c;
    };
    const DrawCommand inside = Shape(DrawKind::FillRect, kBox, Color{});
    // Straddling kClip's right edge, and a clip off whole pixels, which cuts at the pixel the
    // clip reaches into.
    const DrawCommand across = clipped(Shape(DrawKind::FillRect, kAcross, Color{}), kClip);
    const DrawCommand halfPixel =
        clipped(Shape(DrawKind::FillEllipse, kAcrossBoth, Color{}), {0.0f, 0.0f, 49.5f, 200.0f});
    // A fill cut to its clip, then its rim: the fill keeps its soft edge, the rim is drawn.
    const DrawCommand fill = clipped(Shape(DrawKind::FillRect, kAcross, Color{}, 4.0f), kClip);
    const DrawCommand rim =
        clipped(Shape(DrawKind::OutlineRect, kAcross, Color{}, 4.0f, 2.0f), kClip);

    batcher.AddShape(inside);
    // Each mark is the length of the index list before a command, so two neighbouring marks
    // enclose the triangles of one command.
    const std::size_t cutFrom = batcher.Mesh().indices.size();
    batcher.AddShape(across);
    const std::size_t halfFrom = batcher.Mesh().indices.size();
    batcher.AddShape(halfPixel);
    const std::size_t fillFrom = batcher.Mesh().indices.size();
    batcher.AddShape(fill);
    const std::size_t rimFrom = batcher.Mesh().indices.size();
    batcher.AddShape(rim);

    // Some of the commands carry clips, and these differ, yet one run without a clip is enough:
    // the cutting is done in the geometry, so no clip is left to split the runs.
    ASSERT_EQ(batcher.Batches().size(), 1u);
    EXPECT_FALSE(batcher.Batches()[0].clip.has_value());
    const DrawListMesh& mesh = batcher.Mesh();
    EXPECT_GT(halfFrom, cutFrom);
    EXPECT_GT(rimFrom, fillFrom);
    EXPECT_GT(mesh.indices.size(), rimFrom);
    auto rightmost = [&](std::size_t from, std::size_t to) {
        float x = -1.0f;
        // Goes through the indices and not the vertex list, so only corners that a triangle uses
        // count. An empty range would give -1.
        for (std::size_t i = from; i < to; ++i) {
            x = std::max(x, mesh.vertices[static_cast<std::size_t>(mesh.indices[i])].position.x);
        }
        return x;
    };
    EXPECT_FLOAT_EQ(rightmost(cutFrom, halfFrom), 100.0f);
    // The clip ends at 49.5, inside the pixel from 49 to 50, so the cut falls on that pixel's far
    // side.
    EXPECT_FLOAT_EQ(rightmost(halfFrom, fillFrom), 50.0f);
    EXPECT_FLOAT_EQ(rightmost(fillFrom, mesh.indices.size()), 100.0f);
    // The command inside its clip is drawn whole.
    EXPECT_GT(rightmost(0, cutFrom), kBox.Right());
}

}  // namespace
