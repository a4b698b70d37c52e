#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/web/WebAudio.h"
#include "engine/web/WebGlRenderer.h"
#include "engine/web/WebPage.h"
#include "engine/web/WebStorage.h"
#include "game/PlayScreens.h"
#include "platform/SaveTransferService.h"

namespace VorlApp {

class HeadlessGame;

// The game in the browser: the page's canvas, input, sound and storage around the same game
// as the desktop's. Played, the frames follow the page's clock; with "?frames=N" in the address
// (the browser test) it renders N fixed frames, reports the picture and the save to the page's
// server ("report"), and stops.
class WebGameClient final : public SaveTransferService {
public:
    WebGameClient();
    ~WebGameClient() override;

    // Opens the browser's storage, then starts the game (asynchronously).
    void Start();

    void ExportSave() override;
    void ImportSave() override;

private:
    void Begin();
    void Frame();
    void Pause(bool paused);
    void Quit();
    void Report();
    void Import(std::string content);

    engine::web::WebPage _page;
    engine::web::WebGlRenderer _renderer;
    engine::web::WebAudio _audio;
    engine::web::WebStorage _storage;
    std::unique_ptr<HeadlessGame> _game;
    std::unique_ptr<PlayScreens> _screens;
    // The browser test's frames (none: played).
    std::optional<int> _testFrames;
    std::optional<std::string> _reportUrl;
    std::optional<PlayScreens::ShownPage> _shownPage;
    struct Tap {
        bool touch = false;
        float x = 0.0f;
        float y = 0.0f;
        int frame = 0;
    };
    std::optional<Tap> _tap;
    bool _pageShown = false;
    bool _saveFoundAtStart = false;
    bool _quit = false;
    int _frame = 0;
    double _lastSeconds = 0.0;
    double _startSeconds = 0.0;
    double _firstFrameMs = 0.0;
    std::vector<double> _frameMs;
};

}  // namespace VorlApp
