/*
 * Drives the life of scenes, objects and components through one frame step. Requests for loads,
 * unloads and destruction are queued and carried out at fixed points of Frame, so the Update
 * passes do not meet objects being deleted by the manager. Components are registered into one
 * sorted list that the passes copy before walking, because hooks may add to it. Builds postpone
 * waking until the outermost one ends, and teardown runs hooks before memory is released. Life
 * tokens tell whether a queued or listed target still exists.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <tuple>

#include "engine/Log.h"

namespace engine {

// Lower execution order comes first and creation index breaks ties: (-5, 9) runs before (0, 2).
// Indexes are unique, so this is a strict total order. Both fields must stay unchanged while a
// component is in _ordered, or the binary searches there fail.
bool SceneManager::RunsBefore(const Component* a, const Component* b) {
    return std::tie(a->_executionOrder, a->_creationIndex) <
           std::tie(b->_executionOrder, b->_creationIndex);
}

// The persistent scene takes handle 0, while loaded scenes count from 1. It is marked loaded here
// because no operation ever completes for it, and it stays out of _scenes.
SceneManager::SceneManager() : _persistent(new Scene(*this, kPersistentSceneName, 0, true)) {
    _persistent->_loaded = true;
}

SceneManager::~SceneManager() {
    // Give every live component its OnDisable and OnDestroy, as a quit would,
    // before the objects go.
    for (auto& scene : _scenes) {
        for (const auto& root : scene->_roots) {
            TearDown(*root);
        }
    }
    for (const auto& root : _persistent->_roots) {
        TearDown(*root);
    }
    // Released explicitly, while the manager's queues and lists still exist, instead of leaving it
    // to member destruction.
    _scenes.clear();
    _persistent.reset();
}

// --- scene operations ---------------------------------------------------------

void SceneManager::SetOperationFrames(int frames) {
    if (frames < 1) {
        LogWarning("SceneManager::SetOperationFrames > a scene operation takes at least 1 frame.");
        return;
    }
    _operationFrames = frames;
}

std::shared_ptr<SceneOperation> SceneManager::Enqueue(PendingOperation pending) {
    auto operation = std::make_shared<SceneOperation>();
    // The wait is copied at request time, so a later SetOperationFrames affects only later
    // requests.
    operation->_framesTotal = _operationFrames;
    operation->_framesLeft = _operationFrames;
    pending.operation = operation;
    pending.requestedInStep = _frameCount;
    _operations.push_back(std::move(pending));
    return operation;
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!_registry.Contains(name)) {
        return nullptr;
    }
    PendingOperation pending;
    pending.kind = PendingOperation::Kind::Load;
    pending.sceneName = name;
    return Enqueue(std::move(pending));
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    for (const auto& scene : _scenes) {
        // Passing over scenes that are already unloading lets a second call with the same name
        // reach the next scene of that name.
        if (scene->_name == name && scene->_loaded && !scene->_unloading) {
            return UnloadSceneAsync(scene.get());
        }
    }
    return nullptr;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    // The pointer is looked up among the owned scenes before it is dereferenced below, so an
    // address that is not listed is refused by comparison alone. The persistent scene is refused
    // the same way.
    auto it = std::find_if(_scenes.begin(), _scenes.end(),
                           [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    if (scene == nullptr || it == _scenes.end() || !scene->_loaded || scene->_unloading) {
        return nullptr;
    }
    // Set at the request, not at completion: the scene stays loaded and listed while it waits, and
    // this flag is what refuses a second unload.
    scene->_unloading = true;
    PendingOperation pending;
    pending.kind = PendingOperation::Kind::Unload;
    pending.sceneName = scene->_name;
    pending.scene = scene;
    return Enqueue(std::move(pending));
}

std::shared_ptr<SceneOperation> SceneManager::UnloadUnusedAssets() {
    PendingOperation pending;
    pending.kind = PendingOperation::Kind::ReleaseAssets;
    return Enqueue(std::move(pending));
}

int SceneManager::AddReleaseUnusedAssetsHandler(std::function<void()> handler) {
    // The counter is shared with the quitting handlers, so an id is not repeated across the two
    // lists.
    int id = _nextHandlerId++;
    _releaseHandlers.emplace_back(id, std::move(handler));
    return id;
}

void SceneManager::RemoveReleaseUnusedAssetsHandler(int id) {
    std::erase_if(_releaseHandlers, [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::RunOperations() {
    // Taking the list out leaves _operations free to collect requests made by builders, hooks and
    // handlers while this loop runs.
    std::vector<PendingOperation> pending = std::move(_operations);
    _operations.clear();
    std::vector<PendingOperation> waiting;
    for (PendingOperation& p : pending) {
        // The step test comes first, so a request made in this very step is not counted down. With
        // a wait of 3, a request made in step 5 goes to 2 in step 6, to 1 in step 7, and completes
        // in step 8.
        if (p.requestedInStep >= _frameCount || --p.operation->_framesLeft > 0) {
            waiting.push_back(std::move(p));
            continue;
        }
        switch (p.kind) {
            case PendingOperation::Kind::Load:
                CompleteLoad(p);
                break;
            case PendingOperation::Kind::Unload:
                CompleteUnload(p);
                break;
            case PendingOperation::Kind::ReleaseAssets: {
                // Iterating a copy lets a handler add or remove handlers. One removed during this
                // loop is still called this time.
                auto handlers = _releaseHandlers;
                for (auto& [id, handler] : handlers) {
                    if (handler) {
                        handler();
                    }
                }
                p.operation->Complete(nullptr);
                break;
            }
        }
    }
    // Operations asked for while these completed queue behind the waiting ones.
    for (PendingOperation& p : _operations) {
        waiting.push_back(std::move(p));
    }
    _operations = std::move(waiting);
}

void SceneManager::CompleteLoad(PendingOperation& pending) {
    const SceneRegistry::Builder* found = _registry.Find(pending.sceneName);
    // Copied out, so changes to the registry during the build do not touch the callable in use. If
    // the lookup finds nothing, the scene completes empty.
    SceneRegistry::Builder builder = found != nullptr ? *found : SceneRegistry::Builder{};
    _scenes.push_back(
        std::unique_ptr<Scene>(new Scene(*this, pending.sceneName, _nextHandle++, false)));
    Scene* scene = _scenes.back().get();
    BeginBuild();
    if (builder) {
        builder(*scene);
    }
    // The loaded flag and the active scene are set before EndBuild, because that is where
    // components wake: their hooks can then find this scene by name and create objects in it.
    scene->_loaded = true;
    if (_active == nullptr) {
        _active = scene;
    }
    EndBuild();
    pending.operation->Complete(scene);
}

void SceneManager::CompleteUnload(PendingOperation& pending) {
    Scene* scene = pending.scene;
    // Hooks first over the whole scene, then the deletion, so a hook never
    // meets a half-deleted scene.
    std::vector<SceneObject*> roots;
    for (const auto& root : scene->_roots) {
        roots.push_back(root.get());
    }
    for (SceneObject* root : roots) {
        TearDown(*root);
    }
    // Runs until the list is empty, so roots added by the hooks go too. Components already torn
    // down do not get their hooks again.
    while (!scene->_roots.empty()) {
        DeleteObject(*scene->_roots.back());
    }
    scene->_loaded = false;
    auto it = std::find_if(_scenes.begin(), _scenes.end(),
                           [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    // Ownership moves to a local, so the scene is unlisted at once but its memory lasts until this
    // function returns, after the operation has completed.
    std::unique_ptr<Scene> owned = std::move(*it);
    _scenes.erase(it);
    if (_active == scene) {
        _active = nullptr;
        // With no loaded scene left, _active stays null and new parentless objects go to the
        // persistent scene.
        for (const auto& s : _scenes) {
            if (s->_loaded) {
                _active = s.get();
                break;
            }
        }
    }
    pending.operation->Complete(nullptr);
}

// --- scenes and objects --------------------------------------------------------

Scene* SceneManager::GetSceneAt(std::size_t index) const {
    return index < _scenes.size() ? _scenes[index].get() : nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& scene : _scenes) {
        if (scene->_loaded && scene->_name == name) {
            return scene.get();
        }
    }
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    for (const auto& s : _scenes) {
        if (s.get() == scene && s->_loaded) {
            _active = scene;
            return true;
        }
    }
    return false;
}

SceneObject* SceneManager::CreateObject(std::string name, SceneObject* parent) {
    // The parent decides the scene, even when another one is active. Whether the parent is still
    // live is checked by Scene::CreateObject.
    if (parent != nullptr && parent->Manager() == this) {
        return parent->_scene->CreateObject(std::move(name), parent);
    }
    if (parent != nullptr) {
        LogWarning("SceneManager::CreateObject > the parent of '" + name +
                   "' is not in these scenes; made a root instead.");
    }
    Scene* scene = _active != nullptr ? _active : _persistent.get();
    return scene->CreateObject(std::move(name));
}

SceneObject* SceneManager::Instantiate(const SceneObject& original, SceneObject* parent) {
    if (original.IsDestroyed()) {
        LogWarning("SceneManager::Instantiate > '" + original.Name() + "' is destroyed.");
        return nullptr;
    }
    if (parent != nullptr && (parent->Manager() != this || parent->IsDestroyed())) {
        LogWarning("SceneManager::Instantiate > the parent for a copy of '" + original.Name() +
                   "' is not a live object of these scenes.");
        return nullptr;
    }
    Scene* scene =
        parent != nullptr ? parent->_scene : (_active != nullptr ? _active : _persistent.get());
    // Clones attached inside this bracket are queued instead of woken, so no hook sees a partly
    // copied tree.
    BeginBuild();
    SceneObject* copy = CloneTree(original, scene, parent);
    EndBuild();
    return copy;
}

SceneObject* SceneManager::CloneTree(const SceneObject& original, Scene* scene,
                                     SceneObject* parent) {
    SceneObject* copy = scene->CreateObject(original.Name(), parent);
    copy->_activeSelf = original._activeSelf;
    // Worked out from the new place, not copied: an original that is itself active but sits under
    // an inactive parent gives an active copy at the root.
    copy->_activeInHierarchy =
        original._activeSelf && (parent == nullptr || parent->_activeInHierarchy);
    copy->GetTransform().CopyLocalFrom(original.GetTransform());
    for (const auto& component : original._components) {
        if (component->IsDestroyed()) {
            continue;
        }
        std::unique_ptr<Component> clone = component->Clone();
        if (clone == nullptr) {
            LogWarning("SceneManager::Instantiate > a component of '" + original.Name() +
                       "' cannot be copied and was left out.");
            continue;
        }
        copy->AttachComponent(std::move(clone));
    }
    // Children are listed first: a copy made under the original itself must
    // not be copied again.
    std::vector<const SceneObject*> children;
    for (const auto& child : original._children) {
        if (!child->IsDestroyed()) {
            children.push_back(child.get());
        }
    }
    for (const SceneObject* child : children) {
        CloneTree(*child, scene, copy);
    }
    return copy;
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
    if (object != nullptr) {
        object->SetDontDestroyOnLoad();
    }
}

// A visit that returns false ends the whole walk, the persistent scene included.
void SceneManager::ForEachSceneRoot(const std::function<bool(const SceneObject&)>& visit) const {
    auto visitScene = [&](const Scene& scene) {
        for (const auto& root : scene._roots) {
            if (!visit(*root)) {
                return false;
            }
        }
        return true;
    };
    for (const auto& scene : _scenes) {
        if (scene->_loaded && !visitScene(*scene)) {
            return;
        }
    }
    visitScene(*_persistent);
}

// --- components ----------------------------------------------------------------

void SceneManager::Register(Component& component) {
    component._creationIndex = _nextCreationIndex++;
    // Read once here and kept, so the sort key does not change if ExecutionOrder() later returns
    // something else.
    component._executionOrder = component.ExecutionOrder();
    _ordered.insert(std::upper_bound(_ordered.begin(), _ordered.end(), &component, RunsBefore),
                    &component);
    // During a build the component only joins the queue, and EndBuild refreshes it; otherwise it
    // is refreshed at once.
    if (IsBuilding()) {
        component._awaitingBuild = true;
        _buildQueue.push_back(&component);
        return;
    }
    component.Refresh();
}

void SceneManager::Forget(Component& component) {
    // Finds the component by its sort key, then confirms identity, so one that was not listed
    // removes nothing.
    auto it = std::lower_bound(_ordered.begin(), _ordered.end(), &component, RunsBefore);
    if (it != _ordered.end() && *it == &component) {
        _ordered.erase(it);
    }
    // Queue slots are nulled, not erased, so the other entries keep their places; RunStarts and
    // EndBuild skip the nulls.
    std::replace(_startQueue.begin(), _startQueue.end(), &component,
                 static_cast<Component*>(nullptr));
    std::replace(_buildQueue.begin(), _buildQueue.end(), &component,
                 static_cast<Component*>(nullptr));
}

void SceneManager::QueueStart(Component& component) {
    // The flag keeps a component from being queued twice when it is switched on repeatedly before
    // the next Start pass.
    if (!component._startQueued) {
        component._startQueued = true;
        _startQueue.push_back(&component);
    }
}

void SceneManager::BeginBuild() {
    ++_buildDepth;
}

void SceneManager::EndBuild() {
    // Only the outermost build drains the queue. An Instantiate inside a scene builder takes the
    // depth from 2 to 1 and returns; the end of the load takes it to 0 and wakes both sets
    // together.
    if (--_buildDepth > 0) {
        return;
    }
    std::vector<Component*> built = std::move(_buildQueue);
    _buildQueue.clear();
    // The flags are cleared for the whole batch before the first Refresh, so hooks run by one
    // component do not find later ones still marked as waiting.
    for (Component* c : built) {
        if (c != nullptr) {
            c->_awaitingBuild = false;
        }
    }
    // No hook can delete a component here (deletion waits for the end of
    // the frame or an unload), so the list stays valid.
    for (Component* c : built) {
        if (c != nullptr) {
            c->Refresh();
        }
    }
}

std::vector<Component*> SceneManager::OrderedSnapshot() const {
    return _ordered;
}

void SceneManager::RunStarts() {
    // Repeats because a Start may queue further components. Each batch is sorted on its own, so a
    // late arrival runs after the current batch even if its order is lower.
    while (!_startQueue.empty()) {
        std::vector<Component*> batch = std::move(_startQueue);
        _startQueue.clear();
        // Must precede the sort, since RunsBefore dereferences its arguments.
        std::erase(batch, nullptr);
        std::sort(batch.begin(), batch.end(), RunsBefore);
        for (Component* c : batch) {
            c->_startQueued = false;
        }
        for (Component* c : batch) {
            // Checked again at the moment of the call, because an earlier Start in this batch may
            // have disabled or destroyed this one. The started flag is set before the hook, so it
            // cannot be started again from inside it.
            if (c->_behaving && !c->_started && !c->_destroyPending) {
                c->_started = true;
                c->Start();
            }
        }
    }
}

// --- destruction ---------------------------------------------------------------

void SceneManager::QueueDestroy(SceneObject& object) {
    // The token is what RunDestroys checks before touching the raw pointer, so repeated requests
    // for one object are harmless once the first has deleted it.
    _destroyQueue.push_back({&object, nullptr, object.LifeToken()});
}

void SceneManager::QueueDestroy(Component& component) {
    _destroyQueue.push_back({nullptr, &component, component.LifeToken()});
}

void SceneManager::TearDownComponent(Component& component) {
    if (component._tornDown) {
        return;
    }
    // These flags are set before any hook can run, so a teardown that reaches this component again
    // returns at the top. OnDestroy is kept for components that were awake.
    component._destroyPending = true;
    component._tornDown = true;
    component._awaitingBuild = false;
    component.Refresh();
    if (component._awake) {
        component.OnDestroy();
    }
}

void SceneManager::TearDown(SceneObject& object) {
    object.MarkDestroyed();
    // Lists are copied with life tokens because hooks may change them; an expired token means the
    // target is gone and is skipped. An object's components are handled before its children, which
    // gives parents their hooks first.
    std::vector<std::pair<Component*, std::weak_ptr<int>>> components;
    for (const auto& c : object._components) {
        components.emplace_back(c.get(), c->LifeToken());
    }
    for (auto& [component, token] : components) {
        if (!token.expired()) {
            TearDownComponent(*component);
        }
    }
    std::vector<std::pair<SceneObject*, std::weak_ptr<int>>> children;
    for (const auto& child : object._children) {
        children.emplace_back(child.get(), child->LifeToken());
    }
    for (auto& [child, token] : children) {
        if (!token.expired()) {
            TearDown(*child);
        }
    }
}

void SceneManager::DeleteObject(SceneObject& object) {
    // Anything added by a hook during the teardown goes the same way.
    TearDown(object);
    // Walks the whole tree after the hooks have run, taking its components out of the ordered list
    // and the queues while they still exist. Detaching then hands over ownership, and the tree is
    // freed when the local goes out of scope.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->_components) {
            Forget(*c);
        }
        for (const auto& child : o->_children) {
            stack.push_back(child.get());
        }
    }
    std::unique_ptr<SceneObject> owned = object.DetachFromOwner();
}

void SceneManager::RunDestroys() {
    // Hooks may destroy more; those go in the same pass.
    while (!_destroyQueue.empty()) {
        // The batch is moved out so that hooks can append to the member queue; the outer loop
        // picks those entries up.
        std::vector<PendingDestroy> queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (PendingDestroy& entry : queue) {
            // An entry whose target went with an earlier one (a parent, the
            // scene) has expired.
            if (entry.token.expired()) {
                continue;
            }
            if (entry.object != nullptr) {
                DeleteObject(*entry.object);
                continue;
            }
            Component& c = *entry.component;
            TearDownComponent(c);
            // Must come before the erase below, which deletes the component: finding it in the
            // ordered list reads its sort key.
            Forget(c);
            SceneObject* owner = c._owner;
            std::erase_if(owner->_components,
                          [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
        }
    }
}

// --- the frame -----------------------------------------------------------------

void SceneManager::Frame(const FrameClock& clock) {
    if (_inFrame) {
        LogError("SceneManager::Frame > a frame step cannot start inside another one.");
        return;
    }
    _inFrame = true;
    // Raised before the operations run, so earlier requests carry a lower step number and those
    // made from now on carry this one and wait.
    ++_frameCount;

    // 1. Scene operations asked for in earlier frames.
    RunOperations();

    // 2. Start.
    RunStarts();

    // 3. Update, 4. LateUpdate: each over the order as it stood when the pass
    // began.
    _frameSnapshot.assign(_ordered.begin(), _ordered.end());
    // The raw pointers hold through both passes because the manager's own deletions run in steps 1
    // and 5. The flags are read just before each call, so a component switched off by an earlier
    // Update is skipped.
    for (Component* c : _frameSnapshot) {
        if (c->_behaving && c->_started && !c->_destroyPending) {
            c->Update(clock);
        }
    }
    // Taken afresh, so it includes components registered during Update; the started flag keeps
    // them from LateUpdate until their Start has run.
    _frameSnapshot.assign(_ordered.begin(), _ordered.end());
    for (Component* c : _frameSnapshot) {
        if (c->_behaving && c->_started && !c->_destroyPending) {
            c->LateUpdate(clock);
        }
    }

    // 5. Destruction.
    RunDestroys();
    _inFrame = false;
}

// --- application notices -------------------------------------------------------

template <typename Notice>
void SceneManager::Broadcast(Notice notice) {
    // Walks a copy, so a notice may add components; those added meanwhile do not receive it.
    for (Component* c : OrderedSnapshot()) {
        if (c->IsActiveAndEnabled()) {
            notice(*c);
        }
    }
}

void SceneManager::NotifyPause(bool paused) {
    Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
}

void SceneManager::NotifyFocus(bool focused) {
    Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void SceneManager::NotifyQuit() {
    if (_hasQuit) {
        return;
    }
    // Set before the notices go out, so a nested call returns at once and HasQuit() is already
    // true inside the hooks.
    _hasQuit = true;
    Broadcast([](Component& c) { c.OnApplicationQuit(); });
    // Copied after the component notices, so a handler added by an OnApplicationQuit hook is still
    // called, while one added by another handler is not.
    auto handlers = _quittingHandlers;
    for (auto& [id, handler] : handlers) {
        if (handler) {
            handler();
        }
    }
}

int SceneManager::AddQuittingHandler(std::function<void()> handler) {
    int id = _nextHandlerId++;
    _quittingHandlers.emplace_back(id, std::move(handler));
    return id;
}

void SceneManager::RemoveQuittingHandler(int id) {
    std::erase_if(_quittingHandlers, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
