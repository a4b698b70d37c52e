#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace VorlApp {

// The assets of one record type, by name, in the order the data defines them. The table owns
// the assets it creates; it may also index assets owned by another table (a Jelly's
// balancing is also a unit balancing).
template <class T>
class AssetTable {
public:
    explicit AssetTable(std::string_view typeName) : _typeName(typeName) {}
    AssetTable(const AssetTable&) = delete;
    AssetTable& operator=(const AssetTable&) = delete;

    std::string_view TypeName() const { return _typeName; }

    T* Find(std::string_view name) const {
        auto found = _byName.find(name);
        return found == _byName.end() ? nullptr : found->second;
    }

    // Takes ownership and indexes the asset under `name`; the caller has checked the name is
    // new.
    T& Add(const std::string& name, std::unique_ptr<T> asset) {
        T& added = *asset;
        _owned.push_back(std::move(asset));
        Index(name, &added);
        return added;
    }

    // Indexes an asset owned elsewhere.
    void Index(const std::string& name, T* asset) {
        _byName.emplace(name, asset);
        _ordered.push_back(asset);
    }

    // A name whose asset could not be made (an unknown function kind, say): references to it
    // are not reported again, the problem with the asset itself says it all.
    void MarkBroken(const std::string& name) { _broken.insert(name); }
    bool IsBroken(std::string_view name) const { return _broken.find(name) != _broken.end(); }

    size_t Size() const { return _ordered.size(); }
    // Assets in definition order.
    const std::vector<T*>& All() const { return _ordered; }

private:
    std::string _typeName;
    std::vector<std::unique_ptr<T>> _owned;
    std::map<std::string, T*, std::less<>> _byName;
    std::vector<T*> _ordered;
    std::set<std::string, std::less<>> _broken;
};

}  // namespace VorlApp
