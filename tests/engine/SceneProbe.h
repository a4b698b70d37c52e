/*
 * Gives scene tests a component that records its hooks as text, so that a test can compare call
 * order with a list of strings. Probes append to a Trace owned by the test, and several can share
 * one, which puts their calls in a single order. Optional callbacks let a test act from inside
 * Awake or Update.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace scenetest {

// Hook calls in the order they happened, as "tag.Hook".
struct Trace {
    std::vector<std::string> lines;
    void Add(const std::string& tag, const char* hook) { lines.push_back(tag + "." + hook); }
    void Clear() { lines.clear(); }
};

// A component that writes every hook it receives into a trace.
class Probe : public engine::Component {
public:
    // Keeps only a pointer to the trace, so the trace must outlive the probe and its clones.
    Probe(Trace& trace, std::string tag, int order = 0)
        : _trace(&trace), _tag(std::move(tag)), _order(order) {}
    Probe(const Probe& other) = default;

    int ExecutionOrder() const override { return _order; }
    // The clone shares the trace, tag and callbacks of the original, so their lines look alike
    // until SetTag is used.
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<Probe>(*this);
    }
    void Start() override { _trace->Add(_tag, "Start"); }
    void Update(const engine::FrameClock&) override {
        // Written before the callback runs, so lines caused by the callback come after this one.
        _trace->Add(_tag, "Update");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void LateUpdate(const engine::FrameClock&) override { _trace->Add(_tag, "LateUpdate"); }

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    // On an active object AddComponent has already run Awake when it returns, so this must be set
    // while the object is inactive or a template.
    std::function<void(Probe&)> onAwake;
    std::function<void(Probe&)> onUpdate;

protected:
    void Awake() override {
        _trace->Add(_tag, "Awake");
        if (onAwake) {
            onAwake(*this);
        }
    }
    void OnEnable() override { _trace->Add(_tag, "OnEnable"); }
    void OnDisable() override { _trace->Add(_tag, "OnDisable"); }
    void OnDestroy() override { _trace->Add(_tag, "OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        _trace->Add(_tag, paused ? "Pause" : "Resume");
    }
    void OnApplicationFocus(bool focused) override {
        _trace->Add(_tag, focused ? "Focus" : "Unfocus");
    }
    void OnApplicationQuit() override { _trace->Add(_tag, "Quit"); }

private:
    Trace* _trace;
    std::string _tag;
    int _order;
};

// Only the lines of one tag.
inline std::vector<std::string> LinesOf(const Trace& trace, const std::string& tag) {
    std::vector<std::string> out;
    for (const std::string& line : trace.lines) {
        // The dot belongs to the match: tag \"p\" takes \"p.Awake\" but not \"probe.Awake\".
        if (line.rfind(tag + ".", 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

}  // namespace scenetest
