#pragma once

#include "core/Storage.h"

namespace VorlApp {

// The neighbour candidates of one unit. Generic over the entry (the battle's
// `SurroundingObjects.Entry`: a distance and the neighbour) so that the storage does not depend
// on the battle's types.
template <class Entry>
class UnitStorage {
public:
    bool Any() const { return _storage.Length() > 0; }
    void Add(const Entry& entry) { _storage.Add(entry); }
    void Reset() { _storage.Clear(); }
    int Length() const { return _storage.Length(); }

    auto begin() { return _storage.begin(); }
    auto end() { return _storage.end(); }
    auto begin() const { return _storage.begin(); }
    auto end() const { return _storage.end(); }

private:
    Storage<Entry> _storage;
};

}  // namespace VorlApp
