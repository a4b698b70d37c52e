#pragma once

#include <memory>
#include <vector>

#include "engine/AnimatorController.h"
#include "engine/AnimatorStateBehaviour.h"
#include "engine/Vector.h"

namespace engine {
class SceneObject;
}

namespace VorlApp {

class UnitPositionProvider;

// Distances of the formations (see UnitFormation).
struct FormationLayout {
    float FrontGap = 5.0f;
    float Depth = 3.0f;
    // Distance between ranks when the formation is not full enough to need compressing.
    float RankSpacing = 1.2f;
    // How far right of its standing place the Bot line starts its march.
    float MarchDistance = 10.0f;
    float MarchSeconds = 1.6f;
    float RowDepth = 1.2f;  // z between the two rows of a rank
};

// The battle's two formations: where the slots stand and how the Bot line marches in.
//
// World: x is the battle's axis (Jellies on the left at negative x, Bots on the right), y is up
// (every slot stands on the ground, y = 0), z is depth (rows of one formation stand at
// different z so they do not hide each other; neighbour distances ignore it).
//
// Distances. Two units are in reach when the distance of their centres in the x-y plane, less
// both radii, is within the skill's range. The front ranks stand `FrontGap` = 5 apart and each
// formation is at most `Depth` = 3 deep, so the farthest Jelly and the front Bot stand 8 apart;
// less the radii (Jelly 0.5, Bot 0.6, boss 1.0) that is within the shortest attack range of
// the data (7.5: the Jelly shot, the assault laser). Every Jelly reaches the front Bot and
// every Bot the front Jelly, while the back ranks stand out of each other's shortest reach.
struct UnitFormation {
    using Layout = FormationLayout;

    static constexpr const char* kMarchInState = "MarchIn";
    static constexpr const char* kBossMarchInState = "BossMarchIn";

    // Slot places, front first. Rank 0 holds one slot, every further rank two (one per row).
    static std::vector<engine::Vector3> JellySlots(const Layout& layout, int count);
    // The Bots' standing places for a wave, mirrored to the right.
    static std::vector<engine::Vector3> BotSlots(const Layout& layout, int count);
    // Boss formation: slot 0 (the boss: a set's type entries spawn first) stands alone at the
    // front in the middle, so even the shortest Jelly reach finds a lone boss; its escort
    // flanks it one rank behind on both rows, the rest stand behind them.
    static std::vector<engine::Vector3> BossSlots(const Layout& layout, int count);
    // `places` moved right by the march distance (where the march starts).
    static std::vector<engine::Vector3> Offscreen(const Layout& layout,
                                                  std::vector<engine::Vector3> places);

    // The Jelly formation: one state "Idle" holding the slots at their places, with the three
    // formation parameters.
    static std::shared_ptr<const engine::AnimatorController> BuildJellyController(
        const Layout& layout, int numSlots);
    // The Bot formation: "Idle" (default: the slots stand where they are) and the march-ins.
    // "isRunningEncounter" (from any state) starts "MarchIn" ("isBoss" false) or "BossMarchIn"
    // ("isBoss" true): the slots jump off-screen right and walk to their places in
    // `MarchSeconds`, then the formation rests in "Idle".
    static std::shared_ptr<const engine::AnimatorController> BuildBotController(
        const Layout& layout, int numSlots);

    // Builds both formations under `root`: objects "PlayerSpawnPoints" and "EnemySpawnPoints"
    // with their marked slots at their standing places and an animator each, and sets them on
    // `provider` (whose Init the caller runs).
    static void Build(engine::SceneObject& root, UnitPositionProvider& provider, int numPlayerSlots,
                      int numEnemySlots, const Layout& layout = Layout{});

    // Slots for the largest wave of the shipped data (four Bots) with room to spare.
    static constexpr int kDefaultEnemySlots = 6;
};

// A state behaviour that walks the marked slots of its animator's object from where they stand
// when the state is entered (or from `from`, when given) to `to`, eased over the state's
// length, and leaves them exactly at `to` once the state has played through.
class FormationMoveBehaviour : public engine::AnimatorStateBehaviour {
public:
    FormationMoveBehaviour(std::vector<engine::Vector3> to, std::vector<engine::Vector3> from = {})
        : _to(std::move(to)), _from(std::move(from)) {}

    std::unique_ptr<engine::AnimatorStateBehaviour> Clone() const override {
        return std::make_unique<FormationMoveBehaviour>(_to, _from);
    }

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

private:
    void Place(engine::Animator& animator, float progress);

    std::vector<engine::Vector3> _to;
    std::vector<engine::Vector3> _from;
    std::vector<engine::Vector3> _start;
};

}  // namespace VorlApp
