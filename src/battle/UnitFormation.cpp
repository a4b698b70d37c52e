/*
 * Computes where the battle's slots stand and builds the scene objects and animator controllers
 * that hold and move them. Build turns each place list into marked child objects under a parent,
 * whose animator gets a controller made for the same slot count. The Bot controller's march states
 * carry a FormationMoveBehaviour that moves those children while the state plays. Slots and places
 * are matched by index, so child order and list order have to agree.
 */
#include "battle/UnitFormation.h"

#include <algorithm>
#include <string>

#include "battle/UnitPositionProvider.h"
#include "battle/UnitSpawnPoint.h"
#include "engine/Animator.h"
#include "engine/SceneObject.h"

namespace VorlApp {

namespace {

using engine::Vector3;

// Rank of slot i: the front slot alone, then two per rank.
int RankOf(int index) {
    // Integer division pairs the slots: index 0 gives 0, 1 and 2 give 1, 3 and 4 give 2.
    return (index + 1) / 2;
}

// Ranks are pulled closer when there are many, so the formation stays within its depth.
float SpacingFor(const FormationLayout& layout, int count) {
    int lastRank = count > 1 ? RankOf(count - 1) : 0;
    // One slot or none has no rank behind the front; returning here also keeps the division below
    // from dividing by zero.
    if (lastRank == 0) {
        return 0.0f;
    }
    // With the default layout, five slots end at rank 2 and keep 1.2 (3 / 2 = 1.5 is wider), while
    // six end at rank 3 and shrink to 3 / 3 = 1.0.
    return std::min(layout.RankSpacing, layout.Depth / static_cast<float>(lastRank));
}

// Front slot between the rows, then alternately the near and the far row.
float RowOf(const FormationLayout& layout, int index) {
    if (index == 0) {
        return layout.RowDepth * 0.5f;
    }
    return index % 2 == 1 ? 0.0f : layout.RowDepth;
}

// `side` mirrors only x, so both formations share ranks and rows. With defaults and six slots,
// slot 3 is at x = 2.5 + 2 * 1.0 = 4.5, or -4.5 for a side of -1. A count of zero or less yields
// an empty list.
std::vector<Vector3> Line(const FormationLayout& layout, int count, float side) {
    std::vector<Vector3> places;
    const float spacing = SpacingFor(layout, count);
    const float front = layout.FrontGap * 0.5f;
    for (int i = 0; i < count; ++i) {
        float x = front + spacing * static_cast<float>(RankOf(i));
        places.push_back({side * x, 0.0f, RowOf(layout, i)});
    }
    return places;
}

// Looks at direct children only and keeps their order, since that order is the slot index. The
// list is gathered anew on each call, so no transform pointer is kept between updates.
std::vector<engine::Transform*> MarkedSlots(engine::SceneObject* parent) {
    std::vector<engine::Transform*> slots;
    if (parent == nullptr) {
        return slots;
    }
    for (const auto& child : parent->Children()) {
        if (child->GetComponent<UnitSpawnPoint>() != nullptr) {
            slots.push_back(&child->GetTransform());
        }
    }
    return slots;
}

std::shared_ptr<engine::AnimatorController> NewController(std::string name) {
    auto controller = std::make_shared<engine::AnimatorController>(std::move(name));
    controller->AddTrigger(UnitPositionProvider::kParamIsRunningEncounter);
    controller->AddInt(UnitPositionProvider::kParamNumberOfUnits, 0);
    controller->AddBool(UnitPositionProvider::kParamIsBoss, false);
    return controller;
}

engine::SceneObject* BuildFormation(engine::SceneObject& root, const std::string& name,
                                    UnitFaction faction, const std::vector<Vector3>& places,
                                    std::shared_ptr<const engine::AnimatorController> controller) {
    engine::SceneObject* parent = root.CreateChild(name);
    if (parent == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        engine::SceneObject* slot = parent->CreateChild("Slot_" + std::to_string(i));
        if (slot == nullptr) {
            continue;
        }
        // This marker is what both MarkedSlots and the provider's Init search for; a child without
        // it would be neither moved nor handed out as a slot.
        slot->AddComponent<UnitSpawnPoint>(faction);
        slot->GetTransform().SetLocalPosition(places[i]);
    }
    parent->AddComponent<engine::Animator>(std::move(controller));
    return parent;
}

}  // namespace

std::vector<Vector3> UnitFormation::JellySlots(const Layout& layout, int count) {
    return Line(layout, count, -1.0f);
}

std::vector<Vector3> UnitFormation::BotSlots(const Layout& layout, int count) {
    return Line(layout, count, 1.0f);
}

std::vector<Vector3> UnitFormation::BossSlots(const Layout& layout, int count) {
    std::vector<Vector3> places;
    const float front = layout.FrontGap * 0.5f;
    // Two gaps lie behind the boss, so each may take at most half the depth. Defaults give
    // min(1.2, 1.5) = 1.2: boss at x 2.5, escort at 3.7, the rest at 4.9.
    const float spacing = std::min(layout.RankSpacing, layout.Depth * 0.5f);
    for (int i = 0; i < count; ++i) {
        if (i == 0) {
            places.push_back({front, 0.0f, layout.RowDepth * 0.5f});
        } else if (i <= 2) {
            places.push_back({front + spacing, 0.0f, i == 1 ? 0.0f : layout.RowDepth});
        } else {
            // Slots 3, 4 and 5 take the near row, the far row and the middle, so six slots get six
            // different places.
            const float rows[] = {0.0f, layout.RowDepth, layout.RowDepth * 0.5f};
            places.push_back({front + 2.0f * spacing, 0.0f, rows[(i - 3) % 3]});
        }
    }
    return places;
}

std::vector<Vector3> UnitFormation::Offscreen(const Layout& layout, std::vector<Vector3> places) {
    for (Vector3& place : places) {
        place.x += layout.MarchDistance;
    }
    return places;
}

std::shared_ptr<const engine::AnimatorController> UnitFormation::BuildJellyController(
    const Layout& layout, int numSlots) {
    (void)layout;
    (void)numSlots;
    auto controller = NewController("JellyFormation");
    // The Jellies stand still on their slots: the slots are built at their places.
    controller->AddState(UnitPositionProvider::kIdleState, 1.0f, true);
    return controller;
}

std::shared_ptr<const engine::AnimatorController> UnitFormation::BuildBotController(
    const Layout& layout, int numSlots) {
    auto controller = NewController("BotFormation");
    // Default: a restored game's Bots stand where the slots were built.
    controller->AddState(UnitPositionProvider::kIdleState, 1.0f, true);

    std::vector<Vector3> line = BotSlots(layout, numSlots);
    controller->AddState(kMarchInState, layout.MarchSeconds, false)
        .Behaviour(std::make_shared<FormationMoveBehaviour>(line, Offscreen(layout, line)));
    std::vector<Vector3> boss = BossSlots(layout, numSlots);
    controller->AddState(kBossMarchInState, layout.MarchSeconds, false)
        .Behaviour(std::make_shared<FormationMoveBehaviour>(boss, Offscreen(layout, boss)));

    // The two transitions differ only in the value of `isBoss`, so one trigger can match just one
    // of them. The number of units takes no part in the choice.
    controller->AddAnyStateTransition(kMarchInState)
        .If(UnitPositionProvider::kParamIsRunningEncounter)
        .IfNot(UnitPositionProvider::kParamIsBoss)
        .ToSelf();
    controller->AddAnyStateTransition(kBossMarchInState)
        .If(UnitPositionProvider::kParamIsRunningEncounter)
        .If(UnitPositionProvider::kParamIsBoss)
        .ToSelf();
    controller->AddTransition(kMarchInState, UnitPositionProvider::kIdleState).ExitTime(1.0f);
    controller->AddTransition(kBossMarchInState, UnitPositionProvider::kIdleState).ExitTime(1.0f);
    return controller;
}

void UnitFormation::Build(engine::SceneObject& root, UnitPositionProvider& provider,
                          int numPlayerSlots, int numEnemySlots, const Layout& layout) {
    numPlayerSlots = std::max(0, numPlayerSlots);
    numEnemySlots = std::max(0, numEnemySlots);
    provider.PlayerSpawnPoints = BuildFormation(root, "PlayerSpawnPoints", UnitFaction::Player,
                                                JellySlots(layout, numPlayerSlots),
                                                BuildJellyController(layout, numPlayerSlots));
    provider.EnemySpawnPoints =
        BuildFormation(root, "EnemySpawnPoints", UnitFaction::Enemy,
                       BotSlots(layout, numEnemySlots), BuildBotController(layout, numEnemySlots));
}

// --- FormationMoveBehaviour -----------------------------------------------------------------

void FormationMoveBehaviour::OnStateEnter(engine::Animator& animator,
                                          const engine::AnimatorStateInfo& state) {
    (void)state;
    // Entries are appended below, so leftovers from an earlier march would shift the indexes.
    _start.clear();
    std::vector<engine::Transform*> slots = MarkedSlots(animator.Owner());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        _start.push_back(i < _from.size() ? _from[i] : slots[i]->LocalPosition());
    }
    Place(animator, 0.0f);
}

void FormationMoveBehaviour::OnStateUpdate(engine::Animator& animator,
                                           const engine::AnimatorStateInfo& state) {
    Place(animator, state.normalizedTime);
}

void FormationMoveBehaviour::OnStateExit(engine::Animator& animator,
                                         const engine::AnimatorStateInfo& state) {
    (void)state;
    // The last update may have come before progress 1, so leaving the state sets the end places
    // outright.
    Place(animator, 1.0f);
}

void FormationMoveBehaviour::Place(engine::Animator& animator, float progress) {
    // The clamp matters past the end: at 1.5 the easing formula would give 2.25 * 0 = 0 and throw
    // the slots back to their start.
    const float t = std::clamp(progress, 0.0f, 1.0f);
    // Eased: the line sets off and halts smoothly.
    const float eased = t * t * (3.0f - 2.0f * t);
    std::vector<engine::Transform*> slots = MarkedSlots(animator.Owner());
    for (std::size_t i = 0; i < slots.size() && i < _to.size(); ++i) {
        Vector3 from = i < _start.size() ? _start[i] : _to[i];
        Vector3 to = _to[i];
        // At t = 0.25 the eased share is 0.0625 * 2.5 = 0.156, so a march of 10 has covered about
        // 1.6. At the end `to` is used directly, free of rounding.
        slots[i]->SetLocalPosition(t >= 1.0f ? to : from + (to - from) * eased);
    }
}

}  // namespace VorlApp
