// The renderer's batching step over one busy screen (a backdrop, 60 panels with their texts
// and icons, a scrolled list of 40 rows inside its clip, 40 soft particles): the draw list
// turned into batched geometry, beside the bare mesh build of the same commands with no
// batching (what the renderer did before it batched, and still has to do; the baseline, in the
// same run). The goal: batching costs at most 20 % over the mesh build it saves calls for.
//
// And the run cache's planning of the same screen, every frame, against that batching (which
// it spares for the runs it shows from pictures): the goal is at most 25 % of it.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/DrawBatcher.h"
#include "engine/DrawList.h"
#include "engine/DrawListMesh.h"
#include "engine/DrawRunCache.h"

#include "RatioReporter.h"

namespace {

using engine::Color;
using engine::ui::Rect;

constexpr engine::TextureId kAtlas = 1;

engine::DrawList BusyScreen() {
    engine::DrawList list;
    list.FillRect({0, 0, 540, 960}, engine::ColorGradient::Vertical(Color::FromHex(0x20305AFF),
                                                                    Color::FromHex(0x0B1020FF)));
    engine::TextStyle style;
    style.fontSize = 20.0f;
    for (int i = 0; i < 60; ++i) {
        const Rect panel{static_cast<float>(i % 4) * 135.0f, static_cast<float>(i / 4) * 40.0f,
                         130.0f, 36.0f};
        list.FillRect(panel, Color::FromHex(0x33445588), 8.0f);
        list.OutlineRect(panel, Color::FromHex(0xFFFFFF40), 2.0f, 8.0f);
        list.FillCircle({panel.x + 18.0f, panel.y + 18.0f}, 12.0f, Color::FromHex(0xF0C040FF));
        list.Text("Level " + std::to_string(i), {panel.x + 34.0f, panel.y, 96.0f, 36.0f}, style);
    }
    list.PushClip({20, 620, 500, 300});
    for (int i = 0; i < 40; ++i) {
        const Rect row{30.0f, 600.0f + static_cast<float>(i) * 30.0f, 480.0f, 26.0f};
        list.FillRect(row, Color::FromHex(0x22334466), 6.0f);
        list.Text("Row " + std::to_string(i), row, style);
    }
    list.PopClip();
    list.SetLayer(2);
    for (int i = 0; i < 40; ++i) {
        list.FillCircle({static_cast<float>(i * 13 % 540), static_cast<float>(i * 29 % 960)}, 6.0f,
                        Color::FromHex(0xFFE0A080));
    }
    return list;
}

// One frame of the screen through `batcher`, every text an image of the atlas.
void BatchScreen(engine::DrawBatcher& batcher,
                 const std::vector<const engine::DrawCommand*>& sorted) {
    const engine::ColorGradient white = engine::ColorGradient::Solid(Color::White());
    batcher.Clear();
    for (const engine::DrawCommand* c : sorted) {
        if (c->kind == engine::DrawKind::Text) {
            const Rect quad = engine::DrawBatcher::TextQuad(*c, 60.0f, 22.0f);
            batcher.AddImage(*c, kAtlas, quad, {0.1f, 0.1f, 0.05f, 0.02f}, white);
        } else {
            batcher.AddShape(*c);
        }
    }
}

void BM_Batching(benchmark::State& state) {
    const engine::DrawList list = BusyScreen();
    const auto sorted = list.Sorted();
    engine::DrawBatcher batcher;
    batcher.SetSolidTexture(kAtlas, {0.001f, 0.001f});
    for (auto _ : state) {
        BatchScreen(batcher, sorted);
        benchmark::DoNotOptimize(batcher.Batches().data());
    }
    state.counters["batches"] = static_cast<double>(batcher.Batches().size());
    state.counters["commands"] = static_cast<double>(sorted.size());
    state.counters["indices"] = static_cast<double>(batcher.Mesh().indices.size());
}

void BM_BatchingBaseline(benchmark::State& state) {
    const engine::DrawList list = BusyScreen();
    const auto sorted = list.Sorted();
    engine::DrawListMesh mesh;
    const engine::ColorGradient white = engine::ColorGradient::Solid(Color::White());
    for (auto _ : state) {
        mesh.Clear();
        for (const engine::DrawCommand* c : sorted) {
            if (c->kind == engine::DrawKind::Text) {
                mesh.AppendQuad(c->rect, {0.1f, 0.1f, 0.05f, 0.02f}, white);
            } else {
                mesh.AppendShape(*c);
            }
        }
        benchmark::DoNotOptimize(mesh.indices.data());
    }
}

// The busy screen's batching, as above: what planning has to stay cheap against.
void BM_RunPlanBaseline(benchmark::State& state) {
    BM_Batching(state);
}

void BM_RunPlan(benchmark::State& state) {
    const engine::DrawList list = BusyScreen();
    const auto sorted = list.Sorted();
    std::vector<Rect> boxes;
    for (const engine::DrawCommand* c : sorted) {
        boxes.push_back(c->kind == engine::DrawKind::Text
                            ? engine::DrawBatcher::TextQuad(*c, 60, 22)
                            : engine::DrawBatcher::ShapeBounds(*c));
    }
    engine::DrawRunCache cache;
    std::size_t runs = 0;
    engine::TextureId next = 1;
    for (auto _ : state) {
        const auto planned = cache.Plan(sorted, boxes);
        for (const auto& run : planned) {
            if (run.texture == 0) {
                cache.Keep(run, next++, run.area, 1000);
            }
        }
        runs = planned.size();
        cache.TakeReleased();
        benchmark::DoNotOptimize(planned.data());
    }
    state.counters["runs"] = static_cast<double>(runs);
}

// The busy screen as the desktop renderer batches it: round shapes from the discs of the atlas
// the texts live in, the clipped rows cut to their clip; against the batching above.
void BM_DiscBatching(benchmark::State& state) {
    const engine::DrawList list = BusyScreen();
    const auto sorted = list.Sorted();
    engine::DrawBatcher batcher;
    batcher.SetDiscAtlas({kAtlas, {0.0f, 0.0f}, {1024.0f, 512.0f}});
    batcher.SetCutToClip(true);
    for (auto _ : state) {
        BatchScreen(batcher, sorted);
        benchmark::DoNotOptimize(batcher.Batches().data());
    }
    state.counters["batches"] = static_cast<double>(batcher.Batches().size());
    state.counters["indices"] = static_cast<double>(batcher.Mesh().indices.size());
}

void BM_DiscBatchingBaseline(benchmark::State& state) {
    BM_Batching(state);
}

BENCHMARK(BM_Batching);
BENCHMARK(BM_BatchingBaseline);
BENCHMARK(BM_RunPlan);
BENCHMARK(BM_RunPlanBaseline);
BENCHMARK(BM_DiscBatching);
BENCHMARK(BM_DiscBatchingBaseline);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"BM_Batching", "BM_BatchingBaseline"},
                                 {"BM_RunPlan", "BM_RunPlanBaseline"},
                                 {"BM_DiscBatching", "BM_DiscBatchingBaseline"}});
}
