#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "core/UnitStorage.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace VorlApp {

class Unit;

// The short neighbour lists of one battle participant (unit, projectile, the Zap object): one
// segment per faction, each sorted by distance once per frame by the simulation. Units pick
// their targets from these lists instead of searching the whole battlefield.
class SurroundingObjects : public engine::Component {
public:
    static constexpr int kMaxEntries = 32;
    // A full segment keeps this many of its nearest entries before taking a new one.
    static constexpr int kKeptEntries = 16;
    static constexpr int kNumSegments = 2;

    struct Entry {
        float distance = 0.0f;
        SurroundingObjects* so = nullptr;

        friend bool operator<(const Entry& a, const Entry& b) { return a.distance < b.distance; }
    };

    struct Entries {
        int numEntries = 0;
        std::array<Entry, kMaxEntries> entries{};

        // Forgets the used entries.
        void Clear();
    };

    // Accepts or rejects another participant as a neighbour.
    using EvaluateCandidate = std::function<bool(const SurroundingObjects& other)>;

    SurroundingObjects();

    // The faction this object is filed under by the others (0 Player, 1 Enemy).
    int Segment = 0;
    std::vector<Entries> Segments;
    ::VorlApp::Unit* Unit = nullptr;
    float Radius = 0.0f;
    // UnitFilter::Layer bits.
    int Layers = 0;
    // None: every other participant is a neighbour.
    EvaluateCandidate MainFilter;

    void CreateSegments(int numSegments);
    // The used entries of a segment in stored order; empty for a segment that does not exist
    // (a skill whose faction names none).
    std::span<const Entry> GetEntries(int segment) const;
    // Files `so` under its own Segment. A full segment is sorted and halved to its nearest 16
    // first, so the list stays an approximation of the nearest ones.
    void Insert(SurroundingObjects* so, float distance);
    void SortObjects();
    void ClearSegments();
    // Whether `other` passes the main filter (or there is none).
    bool Accepts(const SurroundingObjects& other) const;

    // World position of the owning object (the origin without one).
    engine::Vector3 Position() const;
    // Distance in the battle plane (x and y) minus both radii: negative when they overlap.
    static float Distance(const SurroundingObjects& a, const SurroundingObjects& b);
    // The whole rebuild of one frame over all participants: clear, insert every accepted
    // other, sort.
    static void Rebuild(std::span<SurroundingObjects* const> participants);
};

// Where a filter writes the candidates that passed.
class IFilterStorage {
public:
    virtual ~IFilterStorage() = default;
    virtual void Reset() = 0;
    virtual void Add(const SurroundingObjects::Entry& entry) = 0;
};

// The reusable filter output of a unit, an effect handler or the Zap: a list of entries in
// insertion order that never gives its memory back.
class UnitEntryStorage final : public IFilterStorage {
public:
    void Reset() override { _storage.Reset(); }
    void Add(const SurroundingObjects::Entry& entry) override { _storage.Add(entry); }
    bool Any() const { return _storage.Any(); }
    int Length() const { return _storage.Length(); }
    // The unit of the first entry, or null.
    ::VorlApp::Unit* FirstUnit() const;
    bool ContainsUnit(const ::VorlApp::Unit* unit) const;

    auto begin() const { return _storage.begin(); }
    auto end() const { return _storage.end(); }

private:
    UnitStorage<SurroundingObjects::Entry> _storage;
};

}  // namespace VorlApp
