// The battle area's draw-list build for one frame of a full fight: 10 Jellies and 12 Bots, 20
// shots and 40 effects in flight, filmed by the battle camera (its target group, blend and a
// shake), per quality level, beside the same frame without effects and shots (the baseline, in
// the same run). The goal: at each level the effects cost no more than the fight they dress.
// After the table, each level's frame with effects as a ratio against the bare one.

#include <benchmark/benchmark.h>

#include "art/BattleAreaView.h"
#include "art/BattleFilm.h"
#include "engine/DrawList.h"

#include "../engine/RatioReporter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

VorlApp::BattleSnapshot Fight(bool effects) {
    VorlApp::BattleSnapshot b;
    for (int i = 0; i < 22; ++i) {
        VorlApp::BattleSnapshot::Fighter f;
        const bool bot = i >= 10;
        f.type = bot ? VorlApp::UnitType::Robot_Assault : VorlApp::UnitType::Jelly;
        f.enemy = bot;
        f.level = 1 + i % 6;
        f.seed = i + 1;
        f.position = {bot ? 9.5f + static_cast<float>(i % 3) * 0.6f
                          : -9.5f - static_cast<float>(i % 3) * 0.6f,
                      0.0f, static_cast<float>(i % 3) * 1.2f};
        f.health = 0.5f + 0.04f * static_cast<float>(i % 10);
        b.fighters.push_back(f);
    }
    if (effects) {
        for (int i = 0; i < 40; ++i) {
            VorlApp::BattleSnapshot::Glow g;
            g.kind = static_cast<VorlApp::BattleSnapshot::Glow::Kind>(i % 6);
            g.position = {static_cast<float>(i % 20) - 10.0f, 0.5f, 0.0f};
            g.age = 0.05f * static_cast<float>(i % 12);
            b.glows.push_back(g);
        }
        for (int i = 0; i < 20; ++i) {
            VorlApp::BattleSnapshot::Shot s;
            s.position = {static_cast<float>(i) - 10.0f, 1.0f, 0.0f};
            s.from = {s.position.x - 1.0f, 1.0f, 0.0f};
            b.shots.push_back(s);
        }
    }
    return b;
}

void DrawFrames(benchmark::State& state, bool effects) {
    VorlApp::BattleAreaView view;
    view.anchorMin = {0, 0};
    view.anchorMax = {0, 0};
    view.pivot = {0, 0};
    view.sizeDelta = {540, 420};
    view.UpdateLayout({0, 0, 540, 960}, {1, 1}, {0, 0});
    view.qualityLevel = static_cast<int>(state.range(0));
    VorlApp::BattleFilm film;
    const VorlApp::BattleSnapshot fight = Fight(effects);
    engine::DrawList list;
    int frame = 0;
    for (auto _ : state) {
        VorlApp::BattleSnapshot snapshot = fight;
        // A hit now and then keeps the camera shaking.
        snapshot.fighters[10].health = (frame % 30) < 15 ? 0.9f : 0.5f;
        film.Step(snapshot, 0, kFrame, 540.0f / 420.0f);
        view.live = std::move(snapshot);
        view.time += kFrame;
        list.Clear();
        view.DrawTree(list, 1.0f, 1.0f);
        benchmark::DoNotOptimize(list.Commands().data());
        ++frame;
    }
    state.counters["commands"] = static_cast<double>(list.Commands().size());
}

void BM_BattleDrawBaseline(benchmark::State& state) {
    DrawFrames(state, false);
}
void BM_BattleDrawWithEffects(benchmark::State& state) {
    DrawFrames(state, true);
}

BENCHMARK(BM_BattleDrawBaseline)->DenseRange(0, 3);
BENCHMARK(BM_BattleDrawWithEffects)->DenseRange(0, 3);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"BM_BattleDrawWithEffects", "BM_BattleDrawBaseline"}});
}
