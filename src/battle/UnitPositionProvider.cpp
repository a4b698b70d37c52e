/*
 * Hands out battle slots by faction and index and drives the animators of the two formations. Init
 * reads slots and animators from the formation parents, so the parents must be set before it runs,
 * and it must run before the getters and setters are of use. The setters write animator parameters
 * and then update the animator at once, instead of leaving the change to a later update.
 */
#include "battle/UnitPositionProvider.h"

#include "battle/UnitSpawnPoint.h"
#include "engine/Animator.h"
#include "engine/SceneObject.h"

namespace VorlApp {

namespace {

// Cleared first, so running Init again replaces the slots instead of adding to them. The pointers
// refer to the children's own transforms and hold only as long as those objects exist.
void CollectSlots(engine::SceneObject* parent, std::vector<engine::Transform*>& slots) {
    slots.clear();
    if (parent == nullptr) {
        return;
    }
    for (const auto& child : parent->Children()) {
        if (child->GetComponent<UnitSpawnPoint>() != nullptr) {
            slots.push_back(&child->GetTransform());
        }
    }
}

engine::Transform* At(const std::vector<engine::Transform*>& slots, int index) {
    if (index < 0 || index >= static_cast<int>(slots.size())) {
        return nullptr;
    }
    return slots[static_cast<std::size_t>(index)];
}

}  // namespace

UnitPositionProvider::UnitPositionProvider(const UnitPositionProvider& other)
    : engine::Component(other) {}

std::unique_ptr<engine::Component> UnitPositionProvider::Clone() const {
    // The formation parents belong to the original's tree; a copy finds nothing of its own.
    return std::make_unique<UnitPositionProvider>(*this);
}

void UnitPositionProvider::Init() {
    CollectSlots(PlayerSpawnPoints, _playerTransforms);
    CollectSlots(EnemySpawnPoints, _enemyTransforms);
    _jellyAnimator = PlayerSpawnPoints != nullptr
                         ? PlayerSpawnPoints->GetComponent<engine::Animator>()
                         : nullptr;
    _robotAnimator =
        EnemySpawnPoints != nullptr ? EnemySpawnPoints->GetComponent<engine::Animator>() : nullptr;
}

engine::Transform* UnitPositionProvider::GetPlayerTransform(int index) const {
    return At(_playerTransforms, index);
}

engine::Transform* UnitPositionProvider::GetEnemyTransform(int index) const {
    return At(_enemyTransforms, index);
}

engine::Transform* UnitPositionProvider::GetTransform(int index, UnitFaction faction) const {
    switch (faction) {
        case UnitFaction::Enemy:
            return GetEnemyTransform(index);
        case UnitFaction::Player:
            return GetPlayerTransform(index);
        default:
            return nullptr;
    }
}

void UnitPositionProvider::SetNumberOfJellies(int numberOfUnits) {
    if (_jellyAnimator == nullptr) {
        return;
    }
    _jellyAnimator->SetInteger(kParamNumberOfUnits, numberOfUnits);
    _jellyAnimator->Update(0.0f);
}

void UnitPositionProvider::SetNumberOfEnemies(int numberOfUnits) {
    MarchIn(numberOfUnits, false);
}

void UnitPositionProvider::SetBossEncounterPosition() {
    MarchIn(0, true);
}

void UnitPositionProvider::MarchIn(int numberOfUnits, bool isBoss) {
    if (_robotAnimator == nullptr) {
        return;
    }
    // `isBoss` keeps its value between encounters, so it is written every time, and before the
    // update that evaluates the trigger; otherwise a normal wave after a boss would take the boss
    // march.
    _robotAnimator->SetBool(kParamIsBoss, isBoss);
    _robotAnimator->SetInteger(kParamNumberOfUnits, numberOfUnits);
    _robotAnimator->SetTrigger(kParamIsRunningEncounter);
    _robotAnimator->Update(0.0f);
}

bool UnitPositionProvider::IsInIdleState() const {
    // Also false when there is no Bot animator, so false alone does not prove that a march is
    // running.
    return _robotAnimator != nullptr && _robotAnimator->GetCurrentStateInfo().IsName(kIdleState);
}

}  // namespace VorlApp
