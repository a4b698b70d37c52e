#pragma once

#include <array>
#include <memory>

#include "core/UI.h"
#include "engine/Component.h"
#include "engine/ui/Canvas.h"

namespace VorlApp {

class AdManager;
class GameData;
class PopupSwitcher;
class UIPopupView;

// The popup views of the desktop game on their own canvas, drawn over every screen: one view
// object per popup below this component's object, handed to the popup flow's switcher, which
// shows one at a time. The canvas takes every touch while a popup is up.
class PopupScreen : public engine::Component {
public:
    static constexpr int kSortOrder = 10;
    static constexpr int kViews = 8;

    explicit PopupScreen(GameData& gameData);
    ~PopupScreen() override;

    engine::ui::Canvas& Canvas() { return *_canvas; }
    // Gives the views to `switcher`; the video buttons ask `ads` whether a video is ready (none:
    // never).
    void Attach(PopupSwitcher& switcher, const AdManager* ads);
    // The view of a popup (the eight of the flow; null for the others).
    UIPopupView* View(UI::PopupID id) const;
    template <class T>
    T* ViewAs(UI::PopupID id) const {
        return dynamic_cast<T*>(View(id));
    }

protected:
    void Awake() override;

private:
    void Build();

    GameData& _gameData;
    std::unique_ptr<engine::ui::Canvas> _canvas;
    // By popup id - 1.
    std::array<UIPopupView*, kViews> _views{};
    const AdManager* _ads = nullptr;
};

}  // namespace VorlApp
