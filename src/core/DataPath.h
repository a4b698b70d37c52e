#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/EventWithData.h"
#include "core/DataAccessor.h"
#include "core/GameData.h"
#include "engine/Log.h"

namespace VorlApp {

// A dotted path into the shared records that code (not a scene component) polls each frame:
// UpdateData returns the value and raises OnDataChanged when it changed. Values are compared
// by value, so an unchanged value never reports again.
template <class T>
class DataPath {
public:
    std::shared_ptr<EventWithData<T>> OnDataChanged = std::make_shared<EventWithData<T>>();

    // Resolves as far as the path goes: a path that breaks off reads the last field found, as
    // long as that field holds a T.
    static ResolvedField GetData(GameData& root, std::string_view path) {
        return ResolveDataPath(root, path, /*partial=*/true);
    }

    // Reads from `root` instead of the shared instance (tests, tools).
    void SetRoot(GameData* root) { _root = root; }

    const std::optional<T>& UpdateData(std::string_view path) {
        GameData& root = GameData::Or(_root);
        // The resolved field points into the records of one root; another root (a new shared
        // instance after a reset, or SetRoot) is resolved again.
        const bool newPath = path != _path;
        if (newPath || &root != _resolvedRoot) {
            _path = std::string(path);
            _resolvedRoot = &root;
            _type = GetData(root, _path);
            if (newPath && !_type.IsResolved() && !_path.empty()) {
                engine::LogWarning("DataPath.GetData > no field at the path '" + _path + "'.");
            }
        }
        if (_type.IsResolved()) {
            if (FieldHolds<T>(_type.field->kind)) {
                const T& current = *static_cast<const T*>(_type.field->address(_type.parent));
                if (!_value || !(*_value == current)) {
                    _value = current;
                    _flush = true;
                }
            } else if (_value) {
                // A field of another kind holds no T: the value the previous path read is not
                // this path's value. The next T this path finds is reported again.
                _value.reset();
                _flush = true;
            }
        }
        if (_value && _flush) {
            _flush = false;
            OnDataChanged->Raise(*_value);
        }
        return _value;
    }

    const std::optional<T>& Value() const { return _value; }

private:
    GameData* _root = nullptr;
    // The root `_type` was resolved in.
    GameData* _resolvedRoot = nullptr;
    std::string _path;
    std::optional<T> _value;
    bool _flush = true;
    ResolvedField _type;
};

}  // namespace VorlApp
