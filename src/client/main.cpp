// A first window for the desktop client: the battle strip, a merge grid of
// cards that can be dragged onto each other, a level bar, the Zap meter and
// the page bar, all drawn by the engine's UI toolkit. The real client
// replaces this once the game's scenes exist.
//
//   brume [--screenshot FILE] [--frames N] [--hidden] [--size WxH]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/sdl/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::ColorGradient;
using namespace engine::ui;

struct Options {
    std::string screenshot;
    int frames = 0;  // 0: run until the window closes
    bool hidden = false;
    int width = 540;
    int height = 960;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
        } else if (arg == "--hidden") {
            options.hidden = true;
        } else if (arg == "--size" && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) == 2) {
            ++i;
        } else {
            std::cerr << "usage: brume [--screenshot FILE] [--frames N] [--hidden] [--size WxH]\n";
            return false;
        }
    }
    if (!options.screenshot.empty() && options.frames <= 0) {
        options.frames = 3;
    }
    return true;
}

const Color kJellyColors[] = {Color::FromHex(0x7BD88FFF), Color::FromHex(0x5EC8F2FF),
                              Color::FromHex(0xF2A65EFF), Color::FromHex(0xE86AB0FF),
                              Color::FromHex(0xB38BFAFF)};

struct Demo {
    Canvas canvas{"Main"};
    EventSystem events;
    std::vector<int> levels = {1, 1, 2, 0, 3, 2, 0, 1, 4, 0, 0, 5};
    std::vector<Image*> cards;
    std::vector<Text*> cardTexts;
    Image* dragView = nullptr;
    Text* dragText = nullptr;
    Text* gold = nullptr;
    FilledImage* levelBar = nullptr;
    FilledImage* zap = nullptr;
    int draggedFrom = -1;
    int gold_ = 1250;

    void Build() {
        events.AddCanvas(&canvas);

        // Counters over the battle.
        Text* stage = canvas.CreateChild<Text>("Stage", "Stage 3-2");
        stage->SetFixed({0.5f, 0.0f}, {0, 16}, {300, 44});
        stage->pivot = {0.5f, 0.0f};
        stage->style.autoSize = true;
        stage->style.minSize = 18;
        stage->style.maxSize = 40;
        stage->style.weight = engine::FontWeight::Bold;
        stage->style.gradient =
            ColorGradient::Vertical(Color::FromHex(0xFFF2A8FF), Color::FromHex(0xF5A623FF));

        Image* goldBox = canvas.CreateChild<Image>("GoldBox", Color::FromHex(0x00000080));
        goldBox->SetFixed({0, 0}, {12, 70}, {170, 40});
        goldBox->cornerRadius = 20;
        Image* coin = goldBox->CreateChild<Image>("Coin", Color::FromHex(0xF8C630FF));
        coin->shape = ImageShape::Ellipse;
        coin->SetFixed({0, 0.5f}, {6, 0}, {30, 30});
        coin->outlineThickness = 2;
        coin->outlineColor = Color::FromHex(0xB8860BFF);
        gold = goldBox->CreateChild<Text>("Gold", "1.25 k");
        gold->SetStretch(42, 0, 8, 0);
        gold->style.fontSize = 24;
        gold->style.weight = engine::FontWeight::Bold;
        gold->style.align = engine::TextAlign::Left;

        // Zap meter, a radial fill over a dark disc.
        Image* zapBack = canvas.CreateChild<Image>("ZapBack", Color::FromHex(0x00000080));
        zapBack->shape = ImageShape::Ellipse;
        zapBack->SetFixed({1, 0}, {-12, 64}, {64, 64});
        zap = zapBack->CreateChild<FilledImage>("Zap", Color::FromHex(0x5EC8F2FF));
        zap->shape = ImageShape::Ellipse;
        zap->method = FilledImage::Method::Radial;
        zap->fillAmount = 0.65f;
        zap->SetStretch(6, 6, 6, 6);
        Text* zapLabel = zapBack->CreateChild<Text>("ZapLabel", "ZAP");
        zapLabel->SetStretch();
        zapLabel->style.fontSize = 16;
        zapLabel->style.weight = engine::FontWeight::Bold;

        // The grid: a panel with a 4-column grid of cards.
        Image* board = canvas.CreateChild<Image>("Board", Color::FromHex(0x2A3142FF));
        board->anchorMin = {0, 0};
        board->anchorMax = {1, 0};
        board->pivot = {0.5f, 0};
        board->anchoredPosition = {0, 430};
        board->sizeDelta = {-24, 384};
        board->cornerRadius = 24;
        board->layout = LayoutGroup{.kind = LayoutGroup::Kind::Grid,
                                    .padding = {16, 16, 16, 16},
                                    .spacing = {12, 12},
                                    .childAlignment = Alignment::MiddleCenter,
                                    .cellSize = {110, 110},
                                    .columns = 4};
        for (size_t i = 0; i < levels.size(); ++i) {
            Image* card = board->CreateChild<Image>("Card" + std::to_string(i));
            card->cornerRadius = 18;
            card->outlineThickness = 3;
            Text* label = card->CreateChild<Text>("Level");
            label->SetStretch(0, 0, 0, 0);
            label->style.fontSize = 44;
            label->style.weight = engine::FontWeight::Bold;
            int index = static_cast<int>(i);
            card->onBeginDrag = [this, index](const PointerEvent& e) { BeginDrag(index, e); };
            card->onDrag = [this](const PointerEvent& e) { MoveDrag(e); };
            card->onEndDrag = [this](const PointerEvent&) { EndDrag(); };
            card->onDrop = [this, index](const PointerEvent&) { DropOn(index); };
            cards.push_back(card);
            cardTexts.push_back(label);
        }

        // Level bar under the grid.
        Image* barBack = canvas.CreateChild<Image>("LevelBack", Color::FromHex(0x00000080));
        barBack->anchorMin = {0, 1};
        barBack->anchorMax = {1, 1};
        barBack->pivot = {0.5f, 1};
        barBack->anchoredPosition = {0, -104};
        barBack->sizeDelta = {-48, 28};
        barBack->cornerRadius = 14;
        levelBar = barBack->CreateChild<FilledImage>("LevelFill", Color::FromHex(0x7BD88FFF));
        levelBar->SetStretch(3, 3, 3, 3);
        levelBar->cornerRadius = 11;
        levelBar->fillAmount = 0.42f;
        Text* levelText = barBack->CreateChild<Text>("LevelText", "Level 7");
        levelText->SetStretch();
        levelText->style.fontSize = 18;
        levelText->style.weight = engine::FontWeight::Bold;

        // The page bar.
        Image* pageBar = canvas.CreateChild<Image>("PageBar", Color::FromHex(0x141821FF));
        pageBar->anchorMin = {0, 1};
        pageBar->anchorMax = {1, 1};
        pageBar->pivot = {0.5f, 1};
        pageBar->sizeDelta = {0, 88};
        pageBar->layout = LayoutGroup{.kind = LayoutGroup::Kind::Horizontal,
                                      .padding = {8, 10, 8, 10},
                                      .spacing = {8, 0},
                                      .stretchAcross = true,
                                      .expandAlong = true};
        const char* pages[] = {"Boosts", "Talents", "Battle", "Prestige", "Settings"};
        for (int p = 0; p < 5; ++p) {
            Button* button = pageBar->CreateChild<Button>(
                pages[p], p == 2 ? Color::FromHex(0x5EC8F2FF) : Color::FromHex(0x394156FF));
            button->cornerRadius = 14;
            button->interactable = p != 3;  // prestige still locked
            Text* t = button->CreateChild<Text>("Label", pages[p]);
            t->SetStretch(4, 0, 4, 0);
            t->style.autoSize = true;
            t->style.minSize = 10;
            t->style.maxSize = 18;
            button->onClick = [this, p] {
                for (int q = 0; q < 5; ++q) {
                    auto* b = static_cast<Button*>(canvas.Find("PageBar")->Child(q));
                    b->color = q == p ? Color::FromHex(0x5EC8F2FF) : Color::FromHex(0x394156FF);
                }
            };
        }

        dragView = canvas.CreateChild<Image>("DragView");
        dragView->SetFixed({0, 0}, {0, 0}, {110, 110});
        dragView->pivot = {0.5f, 0.5f};
        dragView->cornerRadius = 18;
        dragView->raycastTarget = false;
        dragView->blocksRaycasts = false;
        dragView->alpha = 0.85f;
        dragView->active = false;
        dragText = dragView->CreateChild<Text>("Level");
        dragText->SetStretch();
        dragText->style.fontSize = 44;
        dragText->style.weight = engine::FontWeight::Bold;
        Refresh();
    }

    void Refresh() {
        for (size_t i = 0; i < cards.size(); ++i) {
            int level = levels[i];
            Image* card = cards[i];
            bool dragged = static_cast<int>(i) == draggedFrom;
            if (level == 0 || dragged) {
                card->color = Color::FromHex(0x3A4257FF);
                card->outlineColor = Color::FromHex(0x4A546BFF);
                cardTexts[i]->text.clear();
            } else {
                card->color = kJellyColors[(level - 1) % 5];
                card->outlineColor = Color::FromHex(0xFFFFFF60);
                cardTexts[i]->text = std::to_string(level);
            }
        }
    }

    void BeginDrag(int index, const PointerEvent& e) {
        if (levels[static_cast<size_t>(index)] == 0) {
            return;
        }
        draggedFrom = index;
        dragView->active = true;
        dragView->color = kJellyColors[(levels[static_cast<size_t>(index)] - 1) % 5];
        dragText->text = std::to_string(levels[static_cast<size_t>(index)]);
        MoveDrag(e);
        Refresh();
    }
    void MoveDrag(const PointerEvent& e) { dragView->anchoredPosition = e.position; }
    void DropOn(int index) {
        if (draggedFrom < 0 || index == draggedFrom) {
            return;
        }
        auto& from = levels[static_cast<size_t>(draggedFrom)];
        auto& to = levels[static_cast<size_t>(index)];
        if (to == 0) {
            to = from;
            from = 0;
        } else if (to == from) {
            ++to;
            from = 0;
            gold_ += 100 * to;
            gold->text = std::to_string(gold_);
        }
    }
    void EndDrag() {
        draggedFrom = -1;
        dragView->active = false;
        Refresh();
    }

    // The battle strip: scenery and blobs drawn straight into the list.
    void DrawBattle(engine::DrawList& list, double time) {
        float s = canvas.Scale();
        float width = canvas.Size().x * s;
        list.SetLayer(-10);
        list.FillRect({0, 0, width, 410 * s}, ColorGradient::Vertical(Color::FromHex(0x3B6EA8FF),
                                                                      Color::FromHex(0x9FD3E8FF)));
        list.FillRect({0, 330 * s, width, 80 * s}, Color::FromHex(0x4F8A4BFF));
        list.Line({0, 330 * s}, {width, 330 * s}, Color::FromHex(0x2F5A2CFF), 3 * s);
        for (int j = 0; j < 3; ++j) {
            float bob = static_cast<float>(std::sin(time * 4.0 + j)) * 4 * s;
            float x = (70 + j * 70) * s, y = (300 + bob / s) * s;
            list.FillEllipse({x - 28 * s, y - 26 * s, 56 * s, 52 * s}, kJellyColors[j]);
            list.FillCircle({x - 9 * s, y - 6 * s}, 6 * s, Color::White());
            list.FillCircle({x + 9 * s, y - 6 * s}, 6 * s, Color::White());
            list.FillCircle({x - 8 * s, y - 5 * s}, 3 * s, Color::Black());
            list.FillCircle({x + 10 * s, y - 5 * s}, 3 * s, Color::Black());
        }
        for (int j = 0; j < 2; ++j) {
            float x = (380 + j * 80) * s, y = 270 * s;
            list.FillEllipse({x - 30 * s, y + 52 * s, 60 * s, 12 * s}, Color::FromHex(0x00000040));
            list.FillRect({x - 24 * s, y - 10 * s, 48 * s, 60 * s}, Color::FromHex(0x8A8F99FF),
                          8 * s);
            list.FillRect({x - 16 * s, y - 4 * s, 32 * s, 14 * s}, Color::FromHex(0x20252EFF),
                          4 * s);
            list.FillCircle({x - 7 * s, y + 3 * s}, 4 * s, Color::FromHex(0xFF4040FF));
            list.FillCircle({x + 7 * s, y + 3 * s}, 4 * s, Color::FromHex(0xFF4040FF));
            list.Line({x, y - 10 * s}, {x, y - 26 * s}, Color::FromHex(0x5A5F69FF), 3 * s);
            list.FillCircle({x, y - 28 * s}, 5 * s, Color::FromHex(0xF8C630FF));
        }
        list.SetLayer(0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return 2;
    }
    engine::sdl::Window window;
    engine::sdl::WindowOptions windowOptions;
    windowOptions.hidden = options.hidden;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    if (!window.Open(windowOptions)) {
        return 1;
    }
    auto demo = std::make_unique<Demo>();
    demo->Build();
    EventSystem& events = demo->events;
    window.onPointerDown = [&](int id, Vec2 p) { events.PointerDown(id, p); };
    window.onPointerMove = [&](int id, Vec2 p) { events.PointerMove(id, p); };
    window.onPointerUp = [&](int id, Vec2 p) { events.PointerUp(id, p); };
    window.onPointerLeave = [&](int id) { events.PointerLeave(id); };
    window.onResize = [](Vec2 pixels) {
        engine::LogInfo("Resized to " + std::to_string(static_cast<int>(pixels.x)) + " x " +
                        std::to_string(static_cast<int>(pixels.y)) + ".");
    };
    window.onFocus = [&](bool focused) {
        engine::LogInfo(focused ? "Focus gained." : "Focus lost.");
        if (!focused) {
            events.CancelAll();
        }
    };
    window.onPause = [](bool paused) { engine::LogInfo(paused ? "Paused." : "Resumed."); };
    window.onKey = [&](std::string_view key) {
        if (key == "Escape") {
            engine::LogInfo("Escape: quitting.");
            window.RequestQuit();
        }
    };

    engine::DrawList list;
    list.SetTextMeasurer(&window.Measurer());
    double time = 0.0;
    int exitCode = 0;
    for (int frame = 1; !window.QuitRequested(); ++frame) {
        window.PumpEvents();
        demo->canvas.SetScreenSize(window.OutputSize());
        time += window.LastFrameSeconds();
        demo->zap->fillAmount = static_cast<float>(0.5 + 0.5 * std::sin(time));
        list.Clear();
        demo->DrawBattle(list, time);
        demo->canvas.Draw(list);
        window.BeginFrame();
        window.Draw(list);
        if (options.frames > 0 && frame >= options.frames) {
            if (!options.screenshot.empty() && !window.SaveScreenshot(options.screenshot)) {
                exitCode = 1;
            }
            window.EndFrame();
            break;
        }
        window.EndFrame();
    }
    return exitCode;
}
