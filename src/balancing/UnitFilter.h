#pragma once

namespace VorlApp {

// How a skill narrows a unit's neighbour list: a distance band or a cone, layers, alive or
// dead, self. Only the data lives here; the battle's filter rules read it.
struct UnitFilter {
    enum class FilterType : int { None = 0, Distance = 1, Cone = 2 };
    // Bit flags.
    enum Layer : int { Hero = 1, Unit = 2, OnGrnd = 4, UnderGrnd = 8, AboveGrnd = 16 };
    enum class UnitStatusFilter : int { Alive = 0, All = 1, Dead = 2 };
    enum class FallbackType : int { None = 0, Closest = 1 };

    struct DistanceAttributes {
        float Min = 0.0f;
        float Max = 0.0f;
    };
    struct ConeAttributes {
        float Angle = 0.0f;  // degrees
        float MinDistance = 0.0f;
        float MaxDistance = 0.0f;
    };

    FilterType filterType = FilterType::None;
    DistanceAttributes distanceAttributes;
    ConeAttributes coneAttributes;
    int Layers = 0;
    UnitStatusFilter UnitStatus = UnitStatusFilter::Alive;
    bool IncludeSelf = false;
    bool ExcludeOthers = false;
    FallbackType Fallback = FallbackType::None;
};

}  // namespace VorlApp
