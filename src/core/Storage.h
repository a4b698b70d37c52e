#pragma once

#include <cstddef>
#include <vector>

namespace VorlApp {

// A list for per-step candidate lists: removals and clears never give memory back, so a list
// rebuilt every physics step allocates nothing once it has grown. Entries at and beyond the
// live count are stale and ignored.
template <class T>
class Storage {
public:
    // Overwrites the first stale entry, or appends when there is none.
    void Add(const T& t) {
        if (static_cast<size_t>(_numEntries) < _entries.size()) {
            _entries[static_cast<size_t>(_numEntries)] = t;
        } else {
            _entries.push_back(t);
        }
        ++_numEntries;
    }

    // Replaces the entry with the last live one (order is not kept). An index outside the live
    // entries is ignored: it must not drop a live entry it does not name.
    void Remove(int index) {
        if (index < 0 || index >= _numEntries) {
            return;
        }
        --_numEntries;
        _entries[static_cast<size_t>(index)] = _entries[static_cast<size_t>(_numEntries)];
    }

    // Forgets the live entries; the list keeps them and its capacity.
    void Clear() { _numEntries = 0; }

    int Length() const { return _numEntries; }

    // Any index of the list, live or stale.
    T& operator[](int index) { return _entries[static_cast<size_t>(index)]; }
    const T& operator[](int index) const { return _entries[static_cast<size_t>(index)]; }

    const std::vector<T>& Entries() const { return _entries; }

    // Walks the live entries, reading the live count at each step, so a Remove during the walk
    // shortens it.
    struct Sentinel {};

    template <class Owner, class Value>
    class BasicIterator {
    public:
        BasicIterator(Owner* storage, int index) : _storage(storage), _index(index) {}
        Value& operator*() const { return (*_storage)[_index]; }
        BasicIterator& operator++() {
            ++_index;
            return *this;
        }
        bool operator==(const Sentinel&) const { return _index >= _storage->Length(); }

    private:
        Owner* _storage;
        int _index;
    };
    using iterator = BasicIterator<Storage, T>;
    using const_iterator = BasicIterator<const Storage, const T>;

    iterator begin() { return iterator(this, 0); }
    Sentinel end() { return {}; }
    const_iterator begin() const { return const_iterator(this, 0); }
    Sentinel end() const { return {}; }

private:
    std::vector<T> _entries;
    int _numEntries = 0;
};

}  // namespace VorlApp
