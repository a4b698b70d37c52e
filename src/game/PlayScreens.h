#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/DrawList.h"
#include "engine/ScreenDensity.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Geometry.h"

namespace VorlApp {

class SaveTransferService;

class BattleScreen;
class HeadlessGame;
class PauseScreen;
class PlayRecorder;
class PopupScreen;
class UIAdvisorOverlay;
class UITutorialPointer;

// What the player sees and touches: the screens put into the game's scenes as they load (the
// scenes hold the game's own objects), and the pointer input that reaches them. The desktop
// game and a replay pass the same things in through here, so a recorder given to it (the
// game's own) writes down each of them.
class PlayScreens {
public:
    // What a screenshot can be asked to show: the five pages of the page bar, and the pause
    // screen over the battle.
    enum class ShownPage { Battle, Talents, Prestige, Boosts, Settings, Pause };
    // The names the command line takes, as a list for messages.
    static constexpr const char* kPageNames = "battle, talents, prestige, boosts, settings, pause";
    static std::optional<ShownPage> PageNamed(std::string_view name);

    // Hundredths of an inch the finger must travel before a press becomes a drag (in pixels of
    // the display once the main scene is up; see EventSystemDragThreshold).
    static constexpr float kDragThreshold = 10.0f;

    explicit PlayScreens(HeadlessGame& game);

    void PointerDown(int pointer, engine::ui::Vec2 at);
    void PointerMove(int pointer, engine::ui::Vec2 at);
    void PointerUp(int pointer, engine::ui::Vec2 at);
    void PointerLeave(int pointer);
    // Every pointer leaves (focus lost).
    void CancelPointers();
    // The mouse wheel turned by `notches` over `at`: the scrollable page under it scrolls.
    void Scroll(int pointer, engine::ui::Vec2 at, engine::ui::Vec2 notches);
    // The back key: pauses a running battle; on the pause screen, closes the quit question or
    // resumes.
    void Back();
    // The density of the display, read once; before the first Dress (the drag threshold is set
    // from it when the main scene is dressed). Unknown: the drag threshold's fallback.
    // How the window opens a web address (a legal text that names one); none: the links say
    // that no browser is available.
    void SetOpenUrl(std::function<void(const std::string&)> openUrl) {
        _openUrl = std::move(openUrl);
    }
    // The platform's way of moving the save file in and out (none: the settings page has no
    // export and import buttons). Not owned; must outlive the screens.
    void SetSaveTransfer(SaveTransferService* transfer) { _saveTransfer = transfer; }
    void SetScreenDensity(const engine::ScreenDensity& density);
    void SetScreenDensity(float dotsPerInch);

    // One frame's try at putting `page` on screen, locked or not (a screenshot shows what a page
    // looks like, whatever the save has unlocked): asks for the page, or pauses the running
    // battle. True once it is fully shown.
    bool ShowPage(ShownPage page);

    // The screens of the scenes that are up, or null.
    BattleScreen* Battle();
    PauseScreen* Pause();
    UIAdvisorOverlay* Advisor();
    UITutorialPointer* TutorialPointer();

    // Puts the screens into the scenes that have loaded since the last call; after each frame.
    void Dress();
    // Sizes every screen to the window's drawable size in pixels.
    void SetScreenSize(engine::ui::Vec2 pixels);
    // Sizes the screens and draws them, with the loading cover over them; `time` moves the
    // cover's animation.
    void Draw(engine::DrawList& list, engine::ui::Vec2 pixels, float time);

    engine::ui::EventSystem& Events() { return _events; }

private:
    bool AnyScreen() const;

    HeadlessGame& _game;
    std::function<void(const std::string&)> _openUrl;
    SaveTransferService* _saveTransfer = nullptr;
    PlayRecorder* _recorder = nullptr;
    engine::ui::EventSystem _events;
    PopupScreen* _popups = nullptr;
    std::weak_ptr<int> _popupsToken;
    engine::FixedScreenDensity _density{std::nullopt};
};

}  // namespace VorlApp
