#pragma once

#include <memory>

#include "balancing/UnitType.h"
#include "engine/Component.h"

namespace VorlApp {

// Marks a node as a slot of a formation. Only the direct children of a formation's parent that
// carry one count as its slots, so helper nodes may sit beside them.
class UnitSpawnPoint : public engine::Component {
public:
    UnitSpawnPoint() = default;
    explicit UnitSpawnPoint(UnitFaction faction) : Faction(faction) {}
    UnitSpawnPoint(const UnitSpawnPoint& other) = default;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<UnitSpawnPoint>(*this);
    }

    UnitFaction Faction = UnitFaction::Enemy;
};

}  // namespace VorlApp
