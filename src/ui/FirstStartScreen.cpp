#include "ui/FirstStartScreen.h"

#include "app/Application.h"
#include "core/GameData.h"
#include "engine/ui/Image.h"

namespace VorlApp {

FirstStartScreen::FirstStartScreen(GameData& gameData, Application& app)
    : _gameData(gameData), _app(app), _canvas(std::make_unique<engine::ui::Canvas>("FirstStart")) {
    _canvas->sortOrder = 10;
}

FirstStartScreen::~FirstStartScreen() {
    _popup.OnAccept.Remove(Event::Action::Of<&FirstStartScreen::OnAccept>(this));
}

void FirstStartScreen::Awake() {
    auto* background = _canvas->CreateChild<engine::ui::Image>("Background");
    background->SetStretch();
    background->gradient = engine::ColorGradient::Vertical(engine::Color::FromHex(0x5B4A9AFF),
                                                           engine::Color::FromHex(0x231A40FF));
    _popup.Build(*_canvas);
    _popup.OnAccept.Add(Event::Action::Of<&FirstStartScreen::OnAccept>(this));
}

void FirstStartScreen::OnAccept() {
    if (_accepted) {
        return;
    }
    _accepted = true;
    _gameData.player.hasAcceptedPrivacyPolicy = true;
    _app.HandleEvent(Application::EventTriggerSave{});
    _app.HandleEvent(GDPRControllerRequests::EventPlay{});
}

void FirstStartScreen::Update(const engine::FrameClock& clock) {
    (void)clock;
    _canvas->Layout();
}

}  // namespace VorlApp
