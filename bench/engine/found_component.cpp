// Finding a component by type every frame: the scene manager's search, which walks every
// object of every loaded scene, against a found component kept while it lives (what the
// simulator's auto-player and the grid's video check ask for each frame). A scene of a few
// hundred objects, each with two components, and the one asked for on the last object, as the
// game's screens are.

#include <benchmark/benchmark.h>

#include <string>

#include "RatioReporter.h"
#include "engine/Component.h"
#include "engine/FoundComponent.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace {

struct Filler : engine::Component {};
struct Other : engine::Component {};
struct Wanted : engine::Component {};

struct World {
    engine::SceneManager scenes;
    explicit World(int objects) {
        engine::SceneObject* parent = nullptr;
        for (int i = 0; i < objects; ++i) {
            // Shallow trees of eight, as screens of panels and their widgets.
            engine::SceneObject* object =
                scenes.CreateObject("Object " + std::to_string(i), i % 8 == 0 ? nullptr : parent);
            object->AddComponent<Filler>();
            object->AddComponent<Other>();
            if (i % 8 == 0) {
                parent = object;
            }
        }
        scenes.CreateObject("Last")->AddComponent<Wanted>();
    }
};

void BM_FoundComponent(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    engine::FoundComponent<Wanted> found;
    for (auto _ : state) {
        benchmark::DoNotOptimize(found.Get(world.scenes, true));
    }
}

void BM_FoundComponentBaseline(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.scenes.FindObjectOfType<Wanted>(true));
    }
}

BENCHMARK(BM_FoundComponent)->Arg(64)->Arg(512);
BENCHMARK(BM_FoundComponentBaseline)->Arg(64)->Arg(512);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {{"BM_FoundComponent", "BM_FoundComponentBaseline"}});
}
