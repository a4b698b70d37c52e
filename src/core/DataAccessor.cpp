#include "core/DataAccessor.h"

#include "core/GameData.h"
#include "engine/Log.h"

namespace VorlApp {

ResolvedField ResolveDataPath(GameData& root, std::string_view path, bool partial) {
    ResolvedField found;
    if (path.empty()) {
        return found;
    }
    void* current = &root;
    const RecordType* type = &GameData::Fields();
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        std::string_view name = path.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        const Field* field = (current != nullptr && type != nullptr) ? type->Find(name) : nullptr;
        if (field == nullptr) {
            return partial ? found : ResolvedField{};
        }
        found = ResolvedField{current, field};
        if (dot == std::string_view::npos) {
            return found;
        }
        // Only records can be walked into; a name after a plain value finds nothing.
        if (field->kind == FieldKind::Record && field->record != nullptr) {
            current = field->address(current);
            type = &field->record();
        } else {
            current = nullptr;
            type = nullptr;
        }
        start = dot + 1;
    }
}

ResolvedField DataAccessor::GetData(std::string_view path) {
    return GetData(GameData::Instance(), path);
}

ResolvedField DataAccessor::GetData(GameData& root, std::string_view path) {
    return ResolveDataPath(root, path, /*partial=*/false);
}

GameData& DataAccessor::Root() {
    return GameData::Or(_root);
}

void DataAccessor::Update(const engine::FrameClock& clock) {
    (void)clock;
    if (!_ready) {
        // The start routine: the shared records are complete once the app is ready.
        if (!Root().state.appIsReady) {
            return;
        }
        _ready = true;
    }
    UpdateData();
    if (_flush) {
        OnFlush();
    }
}

void DataAccessor::UpdateData() {
    // The resolved field points into the records of one root. When the root is another one (a
    // new shared instance after a reset, or SetRoot), the old pointer may lead into freed
    // records: resolve again.
    GameData& root = Root();
    const bool newPath = DataPath != _path;
    if (newPath || &root != _resolvedRoot) {
        _path = DataPath;
        _resolvedRoot = &root;
        _type = GetData(root, _path);
        if (newPath && !_type.IsResolved() && !_path.empty()) {
            engine::LogWarning("DataAccessor.GetData > no field at the path '" + _path + "'.");
        }
    }
    ReadValue();
}

}  // namespace VorlApp
