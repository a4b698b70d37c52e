#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/FrameClock.h"
#include "engine/FrameRunner.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/WallClock.h"
#include "platform/LocalNotificationService.h"

namespace VorlApp::testing {

// One application on its own scene manager, clocks and data folder, with
// scenes that hold nothing: the cover is played by hand (PlayCover) so that
// a test decides when the screen counts as covered.
struct ApplicationHarness {
    static constexpr float kStep = 0.5f;

    std::filesystem::path folder = engine::MakeTemporaryFolder("brume-app-test");
    // The fixed-step frame driver with its scene manager and wall clock.
    std::unique_ptr<engine::FrameRunner> runner = std::make_unique<engine::FrameRunner>(kStep);
    engine::ManualWallClock& wallClock = runner->Wall();
    engine::FrameClock& clock = runner->Clock();
    engine::SceneManager* scenes = &runner->Scenes();
    engine::Random random{42};
    RecordingNotificationService notifications;
    Balancing balancing;
    std::unique_ptr<GameData> gameData = std::make_unique<GameData>();
    Application* app = nullptr;
    // The cover comes in and goes at once (the animation's part).
    bool autoCover = true;
    std::vector<std::string> sceneNames{"Main",        "UILoadingScreen", "UIFirstStart",
                                        "GrubbBattle", "UIBattleHUD",     "UIPauseScreen",
                                        "UIOverlay"};

    ApplicationHarness() { Application::ResetForTests(); }
    ~ApplicationHarness() {
        runner.reset();
        Application::ResetForTests();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    ApplicationContext Context() {
        ApplicationContext context;
        context.wallClock = &wallClock;
        context.random = &random;
        context.notifications = &notifications;
        context.dataFolder = folder;
        context.balancing = &balancing;
        context.sceneManager = scenes;
        context.gameData = gameData.get();
        return context;
    }

    // Registers the scenes and puts the application on a persistent object,
    // which runs its start-up at once.
    Application& Start() { return Start(Context()); }
    Application& Start(ApplicationContext context) {
        for (const std::string& name : sceneNames) {
            scenes->Registry().Register(name, [](engine::Scene&) {});
        }
        Application::RunOnStart(*scenes);
        engine::SceneObject* holder =
            scenes->PersistentScene().CreateObject("VorlApp.Application (Singleton)");
        auto owned = std::make_unique<Application>(std::move(context));
        app = owned.get();
        Application::SetFinder([this] { return app; });
        holder->AttachComponent(std::move(owned));
        return *app;
    }

    State& state() { return gameData->state; }
    UI& ui() { return gameData->ui; }
    Player& player() { return gameData->player; }

    void Frame() {
        runner->Step();
        if (autoCover) {
            PlayCover();
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // Steps until `done` holds, at most `limit` frames; the frames taken.
    template <typename Done>
    int FramesUntil(Done done, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (done()) {
                return i;
            }
        }
        return -1;
    }
    void PlayCover() { ui().loadingScreen->screenIsCovered = ui().loadingScreen->shouldBeVisible; }

    std::filesystem::path SavePath() const { return folder / "brume_save.json"; }
    std::string ReadSave() const { return ReadText(SavePath()); }
    void WriteSave(const std::string& text) const {
        std::ofstream out(SavePath(), std::ios::binary);
        out << text;
    }
    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Files of the data folder whose name starts with `prefix`.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().rfind(prefix, 0) == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
};

}  // namespace VorlApp::testing
