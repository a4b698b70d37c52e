#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/FrameClock.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SceneOperation.h"
#include "engine/SceneRegistry.h"

namespace engine {

// Owns the loaded scenes and steps their components.
//
// ---------------------------------------------------------------------------
// One frame, in this order (Frame below; the frame driver begins the clock):
//
//   0. The driver begins the frame on the FrameClock (and moves a manual wall
//      clock on by the frame's unscaled time), then calls Frame(clock).
//   1. Scene operations requested in earlier frames count one frame down;
//      those that reach zero complete, in request order: a load builds its
//      scene (its components wake up after the whole scene is built), an
//      unload destroys its scene's objects, a release of unused assets calls
//      its handlers. An operation requested in this step waits for a later
//      frame, so a load never completes in the frame that asked for it.
//   2. Start, once, for every component that has become active and enabled
//      since the last Start pass and has not started, by execution order
//      (lower first, then creation order). Components added by a Start get
//      theirs in the same pass.
//   3. Update for every active, enabled and started component, by execution
//      order. A component added during Update starts in the next frame; one
//      destroyed or disabled during Update is skipped from then on.
//   4. LateUpdate, the same way.
//   5. Destruction: objects and components destroyed during the frame get
//      OnDisable (if they were active and enabled) and OnDestroy (if they were
//      awake) and are deleted, in the order Destroy was asked; objects before
//      their children, components in their object's order.
//
// The application notices (pause, focus, quit) are delivered outside the
// frame, when the platform reports them, to every active and enabled
// component in execution order.
// ---------------------------------------------------------------------------
class SceneManager {
public:
    // Name of the persistent scene that holds objects which survive unloads.
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    SceneRegistry& Registry() { return _registry; }
    const SceneRegistry& Registry() const { return _registry; }

    // Frames a load or unload waits before it completes (at least 1; smaller
    // values are refused with a warning).
    void SetOperationFrames(int frames);
    int OperationFrames() const { return _operationFrames; }

    // Starts an additive load of a registered scene. Null (refused) when the
    // name has no builder; the caller reports it.
    std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name);
    // Starts unloading the first loaded scene of that name. Null (refused)
    // when no such scene is loaded or it is already unloading.
    std::shared_ptr<SceneOperation> UnloadSceneAsync(const std::string& name);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene* scene);
    // Asks every release handler to drop what no loaded scene uses any more;
    // they run when the operation completes, in a later frame.
    std::shared_ptr<SceneOperation> UnloadUnusedAssets();
    int AddReleaseUnusedAssetsHandler(std::function<void()> handler);
    void RemoveReleaseUnusedAssetsHandler(int id);

    // Loaded scenes in load order (the persistent scene is not among them).
    std::size_t SceneCount() const { return _scenes.size(); }
    Scene* GetSceneAt(std::size_t index) const;
    // First loaded scene of that name, or null.
    Scene* GetSceneByName(const std::string& name) const;
    Scene& PersistentScene() { return *_persistent; }

    // The scene new objects go to. The first scene loaded becomes active;
    // when the active scene unloads, the first remaining one does.
    Scene* GetActiveScene() const { return _active; }
    // Refused (false) for null, the persistent scene, or a scene that is not
    // loaded.
    bool SetActiveScene(Scene* scene);

    // A new object in the active scene (the persistent one while no scene is
    // loaded), or a child of `parent`.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // A copy of `original` and its children, with a copy of each component
    // that can be copied (Component::Clone; others are left out with a
    // warning). The copy keeps names, active flags and local transforms and
    // goes under `parent`, or to the root of the active scene. Its components
    // wake up once the whole copy exists.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // SceneObject::SetDontDestroyOnLoad.
    void DontDestroyOnLoad(SceneObject* object);

    // First component of type T in the loaded scenes (load order), then in
    // the persistent scene, objects depth first. Only active objects unless
    // `includeInactive`; never destroyed ones.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachSceneRoot([&](const SceneObject& root) {
            if (found == nullptr) {
                found = root.GetComponentInChildren<T>(includeInactive);
            }
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachSceneRoot([&](const SceneObject& root) {
            for (T* t : root.GetComponentsInChildren<T>(includeInactive)) {
                found.push_back(t);
            }
            return true;
        });
        return found;
    }

    // One frame step (see the order above). The clock must have begun the
    // frame already. A hook that asks for a frame step inside one is refused
    // with an error.
    void Frame(const FrameClock& clock);
    // Frame steps run so far.
    int64_t FrameCount() const { return _frameCount; }

    // Application notices from the platform.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    // Delivers OnApplicationQuit, then calls the quitting handlers in the
    // order they were added. Only the first call does anything.
    void NotifyQuit();
    int AddQuittingHandler(std::function<void()> handler);
    void RemoveQuittingHandler(int id);
    bool HasQuit() const { return _hasQuit; }

private:
    friend class Component;
    friend class SceneObject;
    friend class Scene;

    struct PendingOperation {
        enum class Kind { Load, Unload, ReleaseAssets };
        Kind kind;
        std::string sceneName;
        Scene* scene = nullptr;
        int64_t requestedInStep = 0;
        std::shared_ptr<SceneOperation> operation;
    };

    // Called by objects and components.
    void Register(Component& component);
    void QueueStart(Component& component);
    void QueueDestroy(SceneObject& object);
    void QueueDestroy(Component& component);
    bool IsBuilding() const { return _buildDepth > 0; }
    void BeginBuild();
    void EndBuild();

    std::shared_ptr<SceneOperation> Enqueue(PendingOperation pending);
    void RunOperations();
    void CompleteLoad(PendingOperation& pending);
    void CompleteUnload(PendingOperation& pending);
    void RunStarts();
    void RunDestroys();
    // OnDisable and OnDestroy over a tree, then its deletion.
    void TearDown(SceneObject& object);
    void TearDownComponent(Component& component);
    void Forget(Component& component);
    void DeleteObject(SceneObject& object);

    SceneObject* CloneTree(const SceneObject& original, Scene* scene, SceneObject* parent);
    static bool RunsBefore(const Component* a, const Component* b);
    std::vector<Component*> OrderedSnapshot() const;
    void ForEachSceneRoot(const std::function<bool(const SceneObject&)>& visit) const;
    template <typename Notice>
    void Broadcast(Notice notice);

    SceneRegistry _registry;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    Scene* _active = nullptr;
    int _nextHandle = 1;
    int _operationFrames = 1;
    int64_t _frameCount = 0;
    uint64_t _nextCreationIndex = 1;

    // Every attached component, sorted by (execution order, creation index).
    std::vector<Component*> _ordered;
    // The frame's Update and LateUpdate passes walk this copy of `_ordered`; kept between
    // frames so a frame allocates nothing for it.
    std::vector<Component*> _frameSnapshot;
    std::vector<Component*> _startQueue;
    std::vector<Component*> _buildQueue;
    int _buildDepth = 0;

    std::vector<PendingOperation> _operations;
    struct PendingDestroy {
        SceneObject* object;
        Component* component;
        std::weak_ptr<int> token;
    };
    std::vector<PendingDestroy> _destroyQueue;

    std::vector<std::pair<int, std::function<void()>>> _releaseHandlers;
    std::vector<std::pair<int, std::function<void()>>> _quittingHandlers;
    int _nextHandlerId = 1;
    bool _hasQuit = false;
    bool _inFrame = false;
};

}  // namespace engine
