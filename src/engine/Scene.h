#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneManager;
class SceneObject;

// One loaded scene: a name and its root objects. Scenes are made and
// released by the scene manager; a builder from the registry fills a new one.
class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    // Unique among all scenes of one manager, never reused.
    int Handle() const { return _handle; }
    bool IsLoaded() const { return _loaded; }
    // The manager's scene for objects that survive unloads.
    bool IsPersistent() const { return _persistent; }

    // A new active object, a root of this scene or a child of `parent`
    // (which must be in this scene, else the object becomes a root and a
    // warning is logged).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);

    const std::vector<std::unique_ptr<SceneObject>>& RootObjects() const { return _roots; }
    // First object with that name, roots and their trees in order (depth
    // first), or null.
    SceneObject* FindObject(const std::string& name) const;

    SceneManager& Manager() const { return *_manager; }

private:
    friend class SceneManager;
    friend class SceneObject;

    Scene(SceneManager& manager, std::string name, int handle, bool persistent);

    SceneManager* _manager;
    std::string _name;
    int _handle;
    bool _persistent;
    bool _loaded = false;
    bool _unloading = false;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace engine
