/*
 * Keeps scene builders in a map ordered by name; Register is the only method that changes it, and
 * the others just look things up.
 */
#include "engine/SceneRegistry.h"

#include "engine/Log.h"

namespace engine {

bool SceneRegistry::Register(const std::string& name, Builder builder) {
    if (name.empty() || !builder) {
        LogWarning("SceneRegistry::Register > a scene needs a name and a builder.");
        return false;
    }
    if (_builders.contains(name)) {
        LogWarning("SceneRegistry::Register > scene '" + name + "' is already registered.");
        return false;
    }
    _builders.emplace(name, std::move(builder));
    return true;
}

bool SceneRegistry::Contains(const std::string& name) const {
    return _builders.contains(name);
}

const SceneRegistry::Builder* SceneRegistry::Find(const std::string& name) const {
    auto it = _builders.find(name);
    // The pointer leads into the map itself. Later registrations do not move map entries, so it
    // stays valid across them.
    return it != _builders.end() ? &it->second : nullptr;
}

// Returns copies of the names in sorted order, not in the order of registration.
std::vector<std::string> SceneRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(_builders.size());
    for (const auto& [name, builder] : _builders) {
        names.push_back(name);
    }
    return names;
}

}  // namespace engine
