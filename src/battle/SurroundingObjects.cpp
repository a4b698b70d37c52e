/*
 * Keeps, for each participant, short lists of its neighbours, one per faction, with the distance
 * to each. Rebuild clears the lists, offers every participant to every other through Accepts,
 * files the accepted ones with Insert and sorts the result. GetEntries then exposes one list, and
 * UnitEntryStorage answers questions about entries that a filter has picked out.
 */
#include "battle/SurroundingObjects.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"

namespace VorlApp {

void SurroundingObjects::Entries::Clear() {
    for (int i = 0; i < numEntries; ++i) {
        entries[static_cast<size_t>(i)].so = nullptr;
    }
    numEntries = 0;
}

SurroundingObjects::SurroundingObjects() {
    CreateSegments(kNumSegments);
}

void SurroundingObjects::CreateSegments(int numSegments) {
    Segments.assign(static_cast<size_t>(std::max(numSegments, 0)), Entries{});
}

std::span<const SurroundingObjects::Entry> SurroundingObjects::GetEntries(int segment) const {
    if (segment < 0 || static_cast<size_t>(segment) >= Segments.size()) {
        return {};
    }
    const Entries& entries = Segments[static_cast<size_t>(segment)];
    // The span points into the segment itself, so the next Rebuild changes what it shows and
    // CreateSegments invalidates it.
    return {entries.entries.data(), static_cast<size_t>(entries.numEntries)};
}

void SurroundingObjects::Insert(SurroundingObjects* so, float distance) {
    if (so == nullptr || so->Segment < 0 || static_cast<size_t>(so->Segment) >= Segments.size()) {
        return;
    }
    Entries& target = Segments[static_cast<size_t>(so->Segment)];
    if (target.numEntries >= kMaxEntries) {
        // The segment is full here, so the whole array can be sorted. Entries 16 to 31 are dropped
        // and the newcomer takes slot 16 whatever its distance, leaving 17 in use.
        std::sort(target.entries.begin(), target.entries.end());
        for (int i = kKeptEntries; i < kMaxEntries; ++i) {
            target.entries[static_cast<size_t>(i)].so = nullptr;
        }
        target.numEntries = kKeptEntries;
    }
    target.entries[static_cast<size_t>(target.numEntries)] = {distance, so};
    ++target.numEntries;
}

void SurroundingObjects::SortObjects() {
    for (Entries& entries : Segments) {
        // Only the used part is sorted; the slots behind it still hold old distances with null
        // objects.
        std::sort(entries.entries.begin(), entries.entries.begin() + entries.numEntries);
    }
}

void SurroundingObjects::ClearSegments() {
    for (Entries& entries : Segments) {
        entries.Clear();
    }
}

bool SurroundingObjects::Accepts(const SurroundingObjects& other) const {
    return !MainFilter || MainFilter(other);
}

engine::Vector3 SurroundingObjects::Position() const {
    return Owner() != nullptr ? Owner()->GetTransform().Position() : engine::Vector3{};
}

float SurroundingObjects::Distance(const SurroundingObjects& a, const SurroundingObjects& b) {
    const engine::Vector3 pa = a.Position();
    const engine::Vector3 pb = b.Position();
    const float dx = pa.x - pb.x;
    const float dy = pa.y - pb.y;
    // Centres at (0, 0) and (3, 4) with radii 1 and 0.5 give 5 - 1.5 = 3.5. Height z plays no
    // part.
    return std::sqrt(dx * dx + dy * dy) - a.Radius - b.Radius;
}

void SurroundingObjects::Rebuild(std::span<SurroundingObjects* const> participants) {
    for (SurroundingObjects* so : participants) {
        if (so != nullptr) {
            so->ClearSegments();
        }
    }
    for (SurroundingObjects* a : participants) {
        if (a == nullptr) {
            continue;
        }
        for (SurroundingObjects* b : participants) {
            // Acceptance is one-sided: a may list b while b's own filter turns a down.
            if (b == nullptr || b == a || !a->Accepts(*b)) {
                continue;
            }
            a->Insert(b, Distance(*a, *b));
        }
        a->SortObjects();
    }
}

Unit* UnitEntryStorage::FirstUnit() const {
    for (const SurroundingObjects::Entry& entry : _storage) {
        return entry.so != nullptr ? entry.so->Unit : nullptr;
    }
    return nullptr;
}

bool UnitEntryStorage::ContainsUnit(const ::VorlApp::Unit* unit) const {
    // Null would otherwise match an entry whose object has no unit.
    if (unit == nullptr) {
        return false;
    }
    for (const SurroundingObjects::Entry& entry : _storage) {
        if (entry.so != nullptr && entry.so->Unit == unit) {
            return true;
        }
    }
    return false;
}

}  // namespace VorlApp
