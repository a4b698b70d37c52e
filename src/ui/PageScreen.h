#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/ui/Canvas.h"
#include "ui/BattleScreen.h"
#include "ui/UIAdBoostsPage.h"
#include "ui/UIButtonBar.h"
#include "ui/UIPrestige.h"
#include "ui/UISettingsPage.h"
#include "ui/UITalentsPage.h"

namespace VorlApp {

class DesktopRewardedAdService;
class GameData;
class TalentsController;
class UIController;

// The page bar of the desktop game and the pages behind it, on their own canvas between the
// battle screen and the popups. The pages other than the battle cover the grid below the
// battle. It lives on the main scene beside the UI root ("UIRoot") and the talents page's
// controller ("TalentsPage"), and shows itself only while the battle scene is up.
class PageScreen : public engine::Component {
public:
    static constexpr int kSortOrder = 5;
    // Where the pages begin: the grid's top edge, below the battle.
    static constexpr float kPagesTop = BattleScreen::kGridTop;

    explicit PageScreen(GameData& gameData);
    ~PageScreen() override;

    engine::ui::Canvas& Canvas() { return *_canvas; }
    UIButtonBar& Bar() { return _bar; }
    UITalentsPage& Talents() { return _talents; }
    UIPrestige& PrestigePage() { return _prestige; }
    UISettingsPage& Settings() { return _settings; }
    engine::ui::Node* BoostsPage() const { return _adBoosts.Root(); }
    UIAdBoostsPage& AdBoosts() { return _adBoosts; }

    void Update(const engine::FrameClock& clock) override;

protected:
    void Awake() override;

private:
    void Build();
    // The UI root and the talents controller of this scene, found by their objects' names.
    void FindControllers();

    GameData& _gameData;
    std::unique_ptr<engine::ui::Canvas> _canvas;
    UIButtonBar _bar;
    UITalentsPage _talents;
    UIPrestige _prestige;
    UISettingsPage _settings;
    UIAdBoostsPage _adBoosts;
    UIController* _uiRoot = nullptr;
    std::shared_ptr<DesktopRewardedAdService> _videos;
    bool _lookedForVideos = false;
    TalentsController* _talentsController = nullptr;
};

}  // namespace VorlApp
