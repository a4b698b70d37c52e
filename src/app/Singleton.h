#pragma once

#include <atomic>
#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

// Where the instances made on first access live: a new object of the scene
// manager's persistent scene, so that they get their frame steps (the shared
// routine runner) and survive scene unloads. Without a home (tests of a
// single type) such an instance belongs to no object and is stepped by hand.
struct SingletonHome {
    // Set by whoever runs the frame loop; cleared (null) before the scene
    // manager goes away.
    static void Set(engine::SceneManager* sceneManager);
    static engine::SceneManager* Get();
    // Puts `component` on a new persistent object named `objectName`, which
    // then owns it. False, and `component` left as it was, when there is no
    // home.
    static bool Adopt(const std::string& objectName, std::unique_ptr<engine::Component>& component);
    // Destroys the object an adopted component sits on (at the end of the frame).
    static void Release(engine::Component& component);
};

// Names a singleton type the way the log and the scene show it, namespace
// included ("VorlApp.Application"). Each singleton type declares
//   static constexpr const char* kTypeName = "VorlApp.Application";
template <typename T>
concept SingletonTypeNamed = requires {
    { T::kTypeName } -> std::convertible_to<const char*>;
};

// Base of the components the game has exactly one of (the application, audio,
// ads, quality...). The instance is made on first access and lives until the
// game quits; after that every access logs a warning and gets null, so code
// that runs at quit must tolerate null.
//
//   class AudioManager : public Singleton<AudioManager> { ... };
//   AudioManager* audio = AudioManager::Instance();
template <typename T>
class Singleton : public engine::Component {
public:
    // Looks for an existing T in the loaded scenes; null when there is none.
    // Without one, the home's loaded and persistent scenes are searched.
    using Finder = std::function<T*()>;

    static T* Instance();

    // The game quits: the instance made here is destroyed and later accesses
    // get null.
    static void Shutdown();

    // The scene layer's search for an existing T; none by default.
    static void SetFinder(Finder finder);

    // Puts the globals back to the state at start, destroying the instance
    // made here, so that tests do not leak a singleton into the next test.
    static void ResetForTests();

    static std::string FullTypeName() { return T::kTypeName; }

    // The name of the scene object holding the instance: the full type name
    // followed by " (Singleton)" for an instance made on first access.
    const std::string& Name() const { return _name; }

protected:
    Singleton() = default;
    ~Singleton() override;

private:
    static inline std::atomic<bool> m_ShuttingDown{false};
    static inline std::mutex m_Lock;
    static inline std::atomic<T*> m_Instance{nullptr};
    // The same instance seen as this base, so that its destructor can tell it
    // is the registered one without touching the already destroyed T part.
    static inline std::atomic<Singleton*> s_Registered{nullptr};
    // The thread making the instance, so that a T whose construction asks
    // for its own instance gets null instead of waiting on itself forever.
    static inline std::atomic<std::thread::id> s_CreatingThread{};
    // The instance made on first access, which the game owns until it quits.
    // A raw pointer on purpose: a static owner would destroy it at process
    // exit, after the log and other globals it may use are gone.
    static inline Singleton* s_Created = nullptr;
    // The instance made on first access and owned by its persistent object.
    static inline Singleton* s_Held = nullptr;
    static inline Finder s_Finder;

    std::string _name;
};

template <typename T>
T* Singleton<T>::Instance() {
    static_assert(SingletonTypeNamed<T>, "a singleton type declares kTypeName");
    if (T* instance = m_Instance.load(std::memory_order_acquire)) {
        return instance;
    }
    if (m_ShuttingDown.load(std::memory_order_acquire)) {
        engine::LogWarning("[Singleton] Instance '" + FullTypeName() +
                           "' already destroyed. Returning null.");
        return nullptr;
    }
    if (s_CreatingThread.load(std::memory_order_acquire) == std::this_thread::get_id()) {
        engine::LogError("[Singleton] Instance '" + FullTypeName() +
                         "' asked for while it is being created. Returning null.");
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    if (T* instance = m_Instance.load(std::memory_order_acquire)) {
        return instance;
    }
    s_CreatingThread.store(std::this_thread::get_id(), std::memory_order_release);
    T* instance = nullptr;
    if (s_Finder) {
        instance = s_Finder();
    } else if (engine::SceneManager* home = SingletonHome::Get()) {
        // One put in a scene by its builder serves; none is made beside it.
        instance = home->FindObjectOfType<T>();
    }
    if (instance != nullptr) {
        s_CreatingThread.store(std::thread::id(), std::memory_order_release);
        s_Registered.store(instance, std::memory_order_release);
        m_Instance.store(instance, std::memory_order_release);
        return instance;
    }
    std::unique_ptr<engine::Component> made(new T());
    s_CreatingThread.store(std::thread::id(), std::memory_order_release);
    instance = static_cast<T*>(made.get());
    instance->_name = FullTypeName() + " (Singleton)";
    // Registered before it joins its object: its Awake may already ask for it.
    s_Registered.store(instance, std::memory_order_release);
    m_Instance.store(instance, std::memory_order_release);
    if (!SingletonHome::Adopt(instance->_name, made)) {
        s_Created = static_cast<Singleton*>(instance);
        made.release();
        return instance;
    }
    s_Held = instance;
    // Still registered unless the object refused it and it is gone already.
    return m_Instance.load(std::memory_order_acquire);
}

template <typename T>
void Singleton<T>::Shutdown() {
    Singleton* created = nullptr;
    Singleton* held = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_ShuttingDown.store(true, std::memory_order_release);
        m_Instance.store(nullptr, std::memory_order_release);
        s_Registered.store(nullptr, std::memory_order_release);
        created = s_Created;
        s_Created = nullptr;
        held = s_Held;
        s_Held = nullptr;
    }
    delete created;
    if (held != nullptr) {
        SingletonHome::Release(*held);
    }
}

template <typename T>
void Singleton<T>::SetFinder(Finder finder) {
    std::lock_guard<std::mutex> lock(m_Lock);
    s_Finder = std::move(finder);
}

template <typename T>
void Singleton<T>::ResetForTests() {
    Singleton* created = nullptr;
    Singleton* held = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Instance.store(nullptr, std::memory_order_release);
        s_Registered.store(nullptr, std::memory_order_release);
        created = s_Created;
        s_Created = nullptr;
        held = s_Held;
        s_Held = nullptr;
        s_Finder = nullptr;
    }
    delete created;
    if (held != nullptr) {
        SingletonHome::Release(*held);
    }
    // Destroying the instance marks the game as shutting down; a test starts
    // from a game that has not quit.
    m_ShuttingDown.store(false, std::memory_order_release);
}

template <typename T>
Singleton<T>::~Singleton() {
    // Whoever destroys the instance (the scene it was found in, or the quit),
    // later accesses must not reach it.
    Singleton* expected = this;
    if (s_Registered.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel)) {
        m_Instance.store(nullptr, std::memory_order_release);
        m_ShuttingDown.store(true, std::memory_order_release);
    }
    if (s_Created == this) {
        s_Created = nullptr;
    }
    if (s_Held == this) {
        s_Held = nullptr;
    }
}
