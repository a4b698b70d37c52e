/*
 * Runs the game in a browser page: it opens the page's storage, starts the game on it and draws
 * one frame per browser callback. Start reads the address's parameters and hands over to Begin
 * once the storage has answered; Begin builds the game and its screens, then wires the page's
 * events to them. A "frames" parameter turns the run into a test with fixed steps, which ends in a
 * report. Saves reach the data folder first and the browser's storage afterwards, so every way out
 * quits the game before it syncs.
 */
#include "client/web/WebGameClient.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "audio/AudioLibrary.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "core/SaveFile.h"
#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "game/HeadlessGame.h"
#include "game/PlayScreens.h"
#include "game/SaveImport.h"
#include "platform/AnalyticsFile.h"
#include "platform/PyxoSdkBuilder.h"
#include "presentation/QualityManager.h"

namespace VorlApp {

namespace {

constexpr const char* kCanvas = "#canvas";
const engine::Color kClearColor = engine::Color::FromHex(0x1B1F2AFF);

// Where a test picture's calendar starts: when the save was written, so the picture shows the
// game as it was left whatever day it is taken (as the desktop's screenshots do).
int64_t SavedCalendarStart(const std::filesystem::path& folder) {
    // Taken first because it is the fallback for each case below: no readable save, broken JSON,
    // or a stamp that is missing, not an integer or out of range.
    const int64_t now = engine::SystemWallClock().NowTicks();
    const SaveFile::ReadResult read = SaveFile::Read(folder);
    if (read.status != SaveFile::ReadStatus::Read) {
        return now;
    }
    // With exceptions turned off, broken JSON gives a discarded value rather than a throw;
    // is_object() is then false and the current time is used.
    const nlohmann::json save = nlohmann::json::parse(read.content, nullptr, false);
    const auto stamp = save.is_object() ? save.find("timeStampOfLastSaveInSeconds") : save.end();
    constexpr int64_t kLatestSeconds = 315'537'897'599;
    if (!save.is_object() || stamp == save.end() || !stamp->is_number_integer()) {
        return now;
    }
    const int64_t seconds = stamp->get<int64_t>();
    return seconds > 0 && seconds <= kLatestSeconds ? seconds * engine::kTicksPerSecond : now;
}

// The picture of the frame just drawn (read in the same task, before the browser shows it).
// clang-format off
EM_JS(void, brume_client_snapshot, (), {
    Module.brumeShot = Module.brumeGl.canvas.toDataURL("image/png");
});

// Waits for the drawing commands already issued, so that the time Frame takes afterwards covers
// their execution and not just their submission.
EM_JS(void, brume_client_finish_gpu, (), { Module.brumeGl.gl.finish(); });

// Counts from the start of the page's navigation, so a value taken at the first frame includes
// loading the page and the program.
EM_JS(double, brume_client_page_ms, (), { return performance.now(); });

// Both strings are copied out of the program's memory before fetch returns, so the caller may free
// them straight after the call. The picture is empty if no snapshot was taken.
EM_JS(void, brume_client_post, (const char* url, const char* json), {
    const report = JSON.parse(UTF8ToString(json));
    report.png = Module.brumeShot || "";
    fetch(UTF8ToString(url), {method: "POST", body: JSON.stringify(report)})
        .catch(function(e) { console.error("WebGameClient > the report was not sent: " + e); });
});

// A press and release at canvas pixel (x, y), made as the browser makes them for a mouse
// (touch 0) or a finger (touch 1), so the test goes through the page's own event handling.
EM_JS(void, brume_client_tap, (int touch, float x, float y), {
    const canvas = Module.brumeGl.canvas;
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const at = {clientX: box.left + x / ratio, clientY: box.top + y / ratio, bubbles: true,
                cancelable: true};
    if (touch) {
        // The position is turned from canvas pixels into page units: with a ratio of 2 and the
        // canvas 10 units from the left, x = 480 gives clientX 250.
        const finger = new Touch(Object.assign({identifier: 7, target: canvas}, at));
        canvas.dispatchEvent(new TouchEvent("touchstart", Object.assign(
            {touches: [finger], targetTouches: [finger], changedTouches: [finger]}, at)));
        // A lifted finger is no longer among the current touches, so only changedTouches still
        // names it.
        canvas.dispatchEvent(new TouchEvent("touchend", Object.assign(
            {touches: [], targetTouches: [], changedTouches: [finger]}, at)));
    } else {
        canvas.dispatchEvent(new MouseEvent("mousedown", Object.assign({button: 0}, at)));
        window.dispatchEvent(new MouseEvent("mouseup", Object.assign({button: 0}, at)));
    }
});

EM_JS(void, brume_client_tell, (const char* text), { window.alert(UTF8ToString(text)); });

// Everything held in the program's memory is lost here, so call it only after the storage has
// finished copying.
EM_JS(void, brume_client_reload, (), { window.location.reload(); });
// clang-format on

}  // namespace

WebGameClient::WebGameClient() = default;
WebGameClient::~WebGameClient() = default;

// Only reads parameters and starts the storage. The game itself begins in a callback, possibly
// after this has returned.
void WebGameClient::Start() {
    _startSeconds = engine::web::WebPage::NowSeconds();
    if (auto frames = engine::web::WebPage::QueryParameter("frames")) {
        // The parameter's presence alone selects the test run. Text that is not a number reads as
        // 0 and is raised to 1, so a test draws at least one frame.
        _testFrames = std::clamp(std::atoi(frames->c_str()), 1, 100000);
    }
    _reportUrl = engine::web::WebPage::QueryParameter("report");
    // "tap=touch:480,925@40": a tap of a finger (or "mouse") at canvas pixel (480, 925) before
    // frame 40.
    if (auto tap = engine::web::WebPage::QueryParameter("tap")) {
        Tap parsed;
        char kind[8] = {};
        // All four parts must be read: "touch:480,925" without "@40" yields three and the tap is
        // ignored. The width of 7 leaves room in kind for the closing zero.
        if (std::sscanf(tap->c_str(), "%7[a-z]:%f,%f@%d", kind, &parsed.x, &parsed.y,
                        &parsed.frame) == 4) {
            parsed.touch = std::string_view(kind) == "touch";
            _tap = parsed;
        }
    }
    // The result of opening is ignored, so the game starts even when the storage could not be
    // opened.
    _storage.Open([this](bool) {
        // The browser test brings its own save; it replaces whatever the page kept.
        if (auto save = engine::web::WebPage::QueryParameter("save")) {
            _storage.Fetch(*save, [this](bool ok, std::string content) {
                if (!ok) {
                    engine::LogError("WebGameClient > the test's save could not be fetched.");
                } else if (auto error = SaveFile::WriteAtomically(
                               engine::web::WebStorage::kDataFolder, content)) {
                    engine::LogError("WebGameClient > the test's save could not be written: " +
                                     *error);
                }
                // Runs whether or not the save arrived; after a failure the game starts from
                // whatever the folder already holds.
                Begin();
            });
            // The fetch callback starts the game in this case; falling through would call Begin
            // twice.
            return;
        }
        Begin();
    });
}

void WebGameClient::Begin() {
    const std::filesystem::path folder = engine::web::WebStorage::kDataFolder;
    // Must be read before the game exists, since the game writes saves of its own and the report
    // would then always find one.
    _saveFoundAtStart = SaveFile::Read(folder).status == SaveFile::ReadStatus::Read;
    if (!_renderer.Open(kCanvas)) {
        return;
    }
    _page.Open(kCanvas);
    _audio.Open();
    const bool test = _testFrames.has_value();

    HeadlessGameOptions options;
    options.dataFolder = folder;
    uint64_t seed =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    if (auto given = engine::web::WebPage::QueryParameter("seed")) {
        // A given seed replaces the clock's value, which differs from run to run. Text without a
        // leading number gives 0.
        seed = std::strtoull(given->c_str(), nullptr, 10);
    }
    options.seed = seed;
    options.frameSeconds = 1.0f / 60.0f;
    options.startTicks = test ? SavedCalendarStart(folder) : engine::SystemWallClock().NowTicks();
    // The page has one thread: saves are written in the frame (to memory) and copied to the
    // browser's storage afterwards.
    options.saveInBackground = false;
    // Static because the game keeps using it through a pointer after Begin has returned, and so
    // that the analytics lambda below can use it without a capture.
    static engine::SystemWallClock realCalendar;
    if (!test) {
        options.wallClock = &realCalendar;
    }
    options.hooks.initializeAudio = [this] {
        if (const Balancing* balancing = GameData::Instance().Balancing) {
            AudioLibrary::StartAudio(*balancing, _audio.Output());
        }
    };
    if (!test) {
        // Left out of test runs, so measured frame times do not drive the quality there.
        options.hooks.initializeQuality = [] {
            if (QualityManager* quality = QualityManager::Instance()) {
                quality->Initialize(std::make_unique<engine::SteadyStopwatch>());
            }
        };
    }
    // Analytics stay in the browser's storage, one line per event, never sent anywhere.
    options.hooks.buildPyxoSdk = [folder] {
        GameData& data = GameData::Instance();
        data.state.platformUserId = data.player.playerId;
        return Pyxoworks::PyxoSdkBuilder::Build(folder, Pyxoworks::AnalyticsFile::Mode::Synchronous,
                                                [] { return realCalendar.NowTicks(); });
    };
    // The options are moved into the game; don't read them after this line.
    _game = std::make_unique<HeadlessGame>(std::move(options));
    if (!_game->IsStarted()) {
        engine::LogError("WebGameClient > the game could not start (see the lines above).");
        return;
    }
    // Created before the page's handlers are set, because those use _screens without checking it.
    _screens = std::make_unique<PlayScreens>(*_game);
    _screens->SetOpenUrl([](const std::string& url) { engine::web::WebPage::OpenUrl(url); });
    _screens->SetScreenDensity(_page);
    _screens->SetSaveTransfer(this);

    _page.onPointerDown = [this](int id, engine::ui::Vec2 p) { _screens->PointerDown(id, p); };
    _page.onPointerMove = [this](int id, engine::ui::Vec2 p) { _screens->PointerMove(id, p); };
    _page.onPointerUp = [this](int id, engine::ui::Vec2 p) { _screens->PointerUp(id, p); };
    _page.onPointerLeave = [this](int id) { _screens->PointerLeave(id); };
    _page.onWheel = [this](int id, engine::ui::Vec2 p, engine::ui::Vec2 notches) {
        _screens->Scroll(id, p, notches);
    };
    _page.onKey = [this](std::string_view key) {
        if (key == "Escape") {
            _screens->Back();
        }
    };
    // Browsers hold back sound until the user has touched, clicked or pressed a key, so output can
    // start only from such an event.
    _page.onGesture = [this] { _audio.StartOnGesture(); };
    _page.onPause = [this](bool paused) { Pause(paused); };
    _page.onQuit = [this] { Quit(); };

    // "?page=settings" opens a page of the bar first, as the desktop's --page does.
    if (auto name = engine::web::WebPage::QueryParameter("page")) {
        _shownPage = PlayScreens::PageNamed(*name);
    }
    // Gives the first frame a starting point, so the audio step there covers only the time since
    // this line.
    _lastSeconds = engine::web::WebPage::NowSeconds();
    _game->RunRealTime(_lastSeconds);
    _page.RunFrames([this] { Frame(); });
}

void WebGameClient::Frame() {
    if (_quit) {
        return;
    }
    const double start = engine::web::WebPage::NowSeconds();
    // Asked again on each frame until ShowPage accepts, as the page may not be available at once.
    if (_shownPage && !_pageShown) {
        _pageShown = _screens->ShowPage(*_shownPage);
    }
    // _frame still holds the number of frames finished, so "@40" taps after 40 of them. Events are
    // dispatched synchronously, so their handlers have run before the game steps below.
    if (_tap && _frame == _tap->frame) {
        brume_client_tap(_tap->touch ? 1 : 0, _tap->x, _tap->y);
    }
    // A test advances one step per drawn frame however long drawing takes; normal play follows the
    // real clock.
    if (_testFrames) {
        _game->Step();
    } else {
        _game->RunRealTime(start);
    }
    _audio.Step(start - _lastSeconds);
    _lastSeconds = start;
    _screens->Dress();
    // Counted before drawing, so the checks below see 1 during the first frame.
    ++_frame;

    engine::DrawList list;
    list.SetTextMeasurer(&_renderer.Measurer());
    const engine::ui::Vec2 size = _page.OutputSize();
    _screens->Draw(list, size, static_cast<float>(_game->Runner().Clock().UnscaledTime()));
    _renderer.BeginFrame(static_cast<int>(size.x), static_cast<int>(size.y), kClearColor);
    _renderer.Render(list);
    _storage.Watch();

    if (_frame == 1) {
        _firstFrameMs = brume_client_page_ms();
    }
    if (_testFrames) {
        // The test's figure is the whole frame with the software renderer's work done.
        brume_client_finish_gpu();
        _frameMs.push_back((engine::web::WebPage::NowSeconds() - start) * 1000.0);
        // Report quits, which sets _quit and stops the frames, so it is reached once. The snapshot
        // comes first because the report sends it.
        if (_frame >= *_testFrames) {
            brume_client_snapshot();
            Report();
        }
    }
}

void WebGameClient::Pause(bool paused) {
    if (_game == nullptr || _quit) {
        return;
    }
    _audio.SetPaused(paused);
    if (paused) {
        _screens->CancelPointers();
        _game->Pause();
        // A hidden page may never be shown again: its save goes to the storage now.
        _storage.SyncNow();
    } else {
        _game->Resume();
        // Without this the first frame after the pause would pass the whole hidden time to the
        // audio: a minute away would be a step of 60 seconds.
        _lastSeconds = engine::web::WebPage::NowSeconds();
    }
}

// Can be reached from the page, the report and an import; _quit makes later calls do nothing. The
// game writes its last save before the sync, so the storage receives that one.
void WebGameClient::Quit() {
    if (_game == nullptr || _quit) {
        return;
    }
    _quit = true;
    _page.StopFrames();
    if (!_game->Quit()) {
        engine::LogError("WebGameClient > the last save could not be written.");
    }
    _storage.SyncNow();
}

void WebGameClient::Report() {
    Quit();
    // The report is built in the callback because it tells whether this copy to the storage
    // succeeded.
    _storage.SyncNow([this](bool kept) {
        const std::filesystem::path folder = engine::web::WebStorage::kDataFolder;
        const SaveFile::ReadResult save = SaveFile::Read(folder);
        // Drops the first 30 frames so that start-up doesn't weigh on the median. Of 100 frames 70
        // remain and index 35 is taken; with 30 or fewer the list is empty and the median is 0.
        std::vector<double> inGame(_frameMs.begin() + std::min<size_t>(_frameMs.size(), 30),
                                   _frameMs.end());
        std::sort(inGame.begin(), inGame.end());
        nlohmann::json files = nlohmann::json::array();
        std::error_code ec;
        // With the error code, a folder that can't be opened gives an empty list instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            files.push_back(entry.path().filename().string());
        }
        nlohmann::json report = {
            {"files", files},
            {"frames", _frame},
            {"firstFrameMs", _firstFrameMs},
            {"startToFirstFrameMs", _firstFrameMs},
            {"medianFrameMs", inGame.empty() ? 0.0 : inGame[inGame.size() / 2]},
            {"saveFoundAtStart", _saveFoundAtStart},
            {"storageKept", kept},
            {"audioFramesPlayed", _audio.PlayedFrames()},
            {"audioPeak", _audio.Peak()},
            {"playerId", GameData::Instance().player.playerId},
            {"save", save.status == SaveFile::ReadStatus::Read ? save.content : std::string()},
        };
        const std::string text = report.dump();
        if (_reportUrl) {
            brume_client_post(_reportUrl->c_str(), text.c_str());
        }
        engine::LogInfo("WebGameClient > test frames done: " + std::to_string(_frame));
    });
}

// Offers the save file as last written; progress made since then is not in it.
void WebGameClient::ExportSave() {
    const std::filesystem::path save = SaveFile::TargetPath(engine::web::WebStorage::kDataFolder);
    if (!engine::web::WebStorage::Download(save, std::string(SaveFile::kSaveFileName))) {
        brume_client_tell("There is no save to export yet.");
    }
}

void WebGameClient::ImportSave() {
    _storage.ChooseFile([this](std::string content) { Import(std::move(content)); });
}

void WebGameClient::Import(std::string content) {
    // Checked before anything is stopped, so a refused file leaves the current game running.
    const SaveImport::Result checked = SaveImport::Check(content);
    if (!checked.imported) {
        brume_client_tell(checked.message.c_str());
        return;
    }
    // The running game writes its own save last, then the imported one replaces it (the
    // replaced one kept beside it) and the page starts again from the new save.
    Quit();
    const SaveImport::Result imported =
        SaveImport::Import(engine::web::WebStorage::kDataFolder, content);
    engine::LogInfo("WebGameClient > " + imported.message);
    // The reload waits for the copy, because the files in memory vanish with the page. It follows
    // whatever the result, as the game has already quit.
    _storage.SyncNow([](bool) { brume_client_reload(); });
}

}  // namespace VorlApp

int main() {
    engine::Log::AttachConsole(engine::LogLevel::Info, stdout);
    // Lives as long as the page: the browser calls into it after main has returned.
    auto* client = new VorlApp::WebGameClient();
    client->Start();
    return 0;
}
