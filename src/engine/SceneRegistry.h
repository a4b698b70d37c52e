#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Scene;

// The scenes the game can load, by name: each name has a builder that fills
// a fresh scene with its objects. The game registers every scene once at
// start; a name without a builder cannot be loaded.
class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;

    // Refused with a warning for an empty name, an empty builder, or a name
    // that is already registered (the first builder stays).
    bool Register(const std::string& name, Builder builder);
    bool Contains(const std::string& name) const;
    // The builder of a name, or null.
    const Builder* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Builder, std::less<>> _builders;
};

}  // namespace engine
