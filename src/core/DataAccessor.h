#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BigInt.h"
#include "core/FieldTable.h"
#include "engine/Component.h"

namespace VorlApp {

class GameData;

// A field found by a dotted path: its owner record and its description.
struct ResolvedField {
    void* parent = nullptr;
    const Field* field = nullptr;

    bool IsResolved() const { return parent != nullptr && field != nullptr; }
};

// Resolves "player.currencies.gold" over the field tables of the shared records, starting at
// `root`. With `partial`, a path that breaks off gives the last field found with its owner;
// otherwise it gives nothing. An empty path, an empty name or an unknown name never crashes.
ResolvedField ResolveDataPath(GameData& root, std::string_view path, bool partial);

// Binds a display in a scene to a field of the shared records by a dotted path written in the
// scene, and reports the value whenever it changes (and once at the start). The typed
// subclasses read the field and call `Response`.
class DataAccessor : public engine::Component {
public:
    // Set in the scene.
    std::string DataPath;

    // The owner and description of the field `path` names, from GameData::Instance().
    static ResolvedField GetData(std::string_view path);
    static ResolvedField GetData(GameData& root, std::string_view path);

    // Reads from `root` instead of the shared instance (tests, tools).
    void SetRoot(GameData* root) { _root = root; }

    // One frame: nothing until the app is ready, then UpdateData and, when a change waits,
    // OnFlush.
    void Update(const engine::FrameClock& clock) override;

protected:
    // Resolves a new path; a typed subclass then reads the value (ReadValue).
    void UpdateData();
    virtual void ReadValue() {}
    virtual void OnFlush() { _flush = false; }

    std::string _path;
    bool _flush = true;
    ResolvedField _type;

private:
    GameData& Root();
    GameData* _root = nullptr;
    // The root `_type` was resolved in.
    GameData* _resolvedRoot = nullptr;
    bool _ready = false;
};

// A typed accessor: the field is read only when it holds a T (exact comparison of values).
template <class T>
class TypedDataAccessor : public DataAccessor {
public:
    // The callback list configured in the scene; each gets the value.
    std::vector<std::function<void(const T&)>> Response;

    const T& Value() const { return _value; }

protected:
    void ReadValue() override {
        if (!_type.IsResolved() || !FieldHolds<T>(_type.field->kind)) {
            return;
        }
        const T& current = *static_cast<const T*>(_type.field->address(_type.parent));
        if (!(current == _value)) {
            _value = current;
            _flush = true;
        }
    }
    void OnFlush() override {
        _flush = false;
        for (const auto& response : Response) {
            if (response) {
                response(_value);
            }
        }
    }

    T _value{};
};

class StringDataAccessor : public TypedDataAccessor<std::string> {};
class IntDataAccessor : public TypedDataAccessor<int32_t> {};
class FloatDataAccessor : public TypedDataAccessor<float> {};
class DoubleDataAccessor : public TypedDataAccessor<double> {};
class BoolDataAccessor : public TypedDataAccessor<bool> {};
class BigIntDataAccessor : public TypedDataAccessor<VorlLib::BigInt> {};

}  // namespace VorlApp
