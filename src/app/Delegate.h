#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace VorlApp {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The browser build runs the game on one thread and its C++ library has no atomic shared
// pointer: a plain one with the same compare-and-swap serves there.
template <class T>
class SharedPtrCell {
public:
    bool compare_exchange_strong(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        if (_value == expected) {
            _value = std::move(desired);
            return true;
        }
        expected = _value;
        return false;
    }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return compare_exchange_strong(expected, std::move(desired));
    }

private:
    std::shared_ptr<T> _value;
};
#else
template <class T>
using SharedPtrCell = std::atomic<std::shared_ptr<T>>;
#endif

// A callback with an identity, so that a subscriber can later take out exactly
// the callback it put in. Two delegates are equal when they have the same
// target object and the same method (or the same free function, or the same
// token for a plain function object).
template <typename... Args>
class Delegate {
public:
    // An empty delegate: adding it to an event does nothing.
    Delegate() = default;

    // `Method` of `target`, e.g. Event::Action::Of<&PopupController::OnPrestige>(this).
    template <auto Method, typename Target>
    static Delegate Of(Target* target) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>,
                      "Of<Method>(target) takes a member function");
        static_assert(std::is_invocable_v<decltype(Method), Target*, Args...>,
                      "the method cannot be called with this event's data");
        Delegate d;
        d._target = static_cast<const void*>(target);
        d._method = &methodTag<Method>;
        d._invoke = [](const Delegate& self, Args... args) {
            std::invoke(Method, static_cast<Target*>(const_cast<void*>(self._target)), args...);
        };
        return d;
    }

    // A free function, e.g. Event::Action::Of<&OnQuit>().
    template <auto Function>
    static Delegate Of() {
        static_assert(std::is_invocable_v<decltype(Function), Args...>,
                      "the function cannot be called with this event's data");
        Delegate d;
        d._method = &methodTag<Function>;
        d._invoke = [](const Delegate&, Args... args) { std::invoke(Function, args...); };
        return d;
    }

    // Any function object; `token` stands for its identity (usually the
    // address of the object that owns the subscription).
    static Delegate WithToken(const void* token, std::function<void(Args...)> function) {
        Delegate d;
        if (!function) {
            return d;
        }
        d._target = token;
        d._method = &tokenTag;
        d._function = std::make_shared<const std::function<void(Args...)>>(std::move(function));
        d._invoke = [](const Delegate& self, Args... args) { (*self._function)(args...); };
        return d;
    }

    bool IsEmpty() const { return _invoke == nullptr; }
    const void* Target() const { return _target; }

    void operator()(Args... args) const { _invoke(*this, args...); }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a._target == b._target && a._method == b._method;
    }

private:
    // One distinct address per method or function stands for its identity.
    // Writable objects, so that no linker folds two of them into one.
    template <auto>
    static inline char methodTag = 0;
    static inline char tokenTag = 0;

    // Subscription lists are copied on every change, so a delegate is kept
    // cheap to copy: methods and functions need no storage of their own, and
    // a function object is shared between the copies.
    const void* _target = nullptr;
    const void* _method = nullptr;
    void (*_invoke)(const Delegate&, Args...) = nullptr;
    std::shared_ptr<const std::function<void(Args...)>> _function;
};

// The multicast list behind every game event. The list is never changed in
// place: a writer copies it, changes the copy and swaps it in with a
// compare-and-swap, retrying when another writer won. A raise walks the list
// it loaded at its start, so subscribers added or removed by a callback take
// effect from the next raise, and the walk never sees a half-built list.
//
// An event owned through a shared pointer (the events of the shared records)
// can be kept alive by whoever holds a subscription in it: see KeepAlive.
template <typename... Args>
class DelegateList : public std::enable_shared_from_this<DelegateList<Args...>> {
public:
    using Action = Delegate<Args...>;

    DelegateList() = default;
    DelegateList(const DelegateList&) = delete;
    DelegateList& operator=(const DelegateList&) = delete;

    // Appends the callback; the same callback added twice runs twice.
    void Add(const Action& action) {
        if (action.IsEmpty()) {
            return;
        }
        std::shared_ptr<const List> current = Snapshot();
        for (;;) {
            auto next = std::make_shared<List>();
            if (current) {
                next->reserve(current->size() + 1);
                *next = *current;
            }
            next->push_back(action);
            if (_list.compare_exchange_weak(current,
                                            std::shared_ptr<const List>(std::move(next)))) {
                return;
            }
        }
    }

    // Takes out the last equal callback, if there is one.
    void Remove(const Action& action) {
        std::shared_ptr<const List> current = Snapshot();
        for (;;) {
            if (!current) {
                return;
            }
            std::size_t index = current->size();
            while (index > 0 && !((*current)[index - 1] == action)) {
                --index;
            }
            if (index == 0) {
                return;
            }
            std::shared_ptr<const List> next;
            if (current->size() > 1) {
                auto copy = std::make_shared<List>();
                copy->reserve(current->size() - 1);
                copy->insert(copy->end(), current->begin(), current->begin() + (index - 1));
                copy->insert(copy->end(), current->begin() + index, current->end());
                next = std::move(copy);
            }
            if (_list.compare_exchange_weak(current, std::move(next))) {
                return;
            }
        }
    }

    // A share in this event when it is owned through a shared pointer (none
    // otherwise): a subscriber that must be able to unsubscribe later holds
    // it, so that the event outlives a record that replaced it meanwhile.
    std::shared_ptr<const void> KeepAlive() const { return this->weak_from_this().lock(); }

    bool HasSubscribers() const { return SubscriberCount() > 0; }

    std::size_t SubscriberCount() const {
        std::shared_ptr<const List> current = Snapshot();
        return current ? current->size() : 0;
    }

    // Calls every subscriber in subscription order; with none, does nothing.
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = Snapshot();
        if (!snapshot) {
            return;
        }
        for (const Action& action : *snapshot) {
            action(args...);
        }
    }

private:
    using List = std::vector<Action>;

    // The current list, read with a compare-and-swap rather than load():
    // the standard library we build with ends load() with an unordered
    // release of its internal lock, which leaves a writer's following swap
    // unordered with this read on weakly ordered processors. A failed (or
    // same-value) compare-and-swap reads the list with full ordering.
    std::shared_ptr<const List> Snapshot() const {
        std::shared_ptr<const List> current;
        _list.compare_exchange_strong(current, current);
        return current;
    }

    // Empty lists are stored as null, so a raise without subscribers is one read.
    mutable SharedPtrCell<const List> _list;
};

}  // namespace VorlApp
