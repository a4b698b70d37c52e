#pragma once

#include <memory>
#include <vector>

#include "engine/ui/Image.h"

#include "ui/CurrencyCounter.h"
#include "ui/UITalent.h"

namespace engine::ui {
class Image;
class Node;
}  // namespace engine::ui

namespace VorlApp {

struct AudioEvent;

class GameData;
class TalentsController;

// The talents page: the player's Bolts and one row per talent of `State.talents`, in a list that
// scrolls with the finger when it is taller than the page. A row's upgrade button asks the talents
// controller for the upgrade. While rows lie below (or above) the visible part, the list's edge
// fades out and a thumb at its right edge shows where the view stands, so the player sees that
// the list scrolls. `State.talents` runs from the last talent to unlock to the first; the
// page shows the first at the top, where a new player looks.
class UITalentsPage {
public:
    static constexpr float kRowSpacing = 8.0f;

    // Makes the page under `parent`, filling it.
    void Build(engine::ui::Node& parent);
    // One frame; `controller` takes the upgrade presses (none: presses do nothing).
    void Update(GameData& gameData, TalentsController* controller, float deltaSeconds);

    // Moves the list by `delta` canvas units (positive shows rows further down), within bounds.
    void Scroll(float delta);
    float ScrollOffset() const { return _scroll; }
    float MaxScroll() const;

    engine::ui::Node* Root() const { return _root; }
    engine::ui::Node* List() const { return _list; }
    size_t RowCount() const { return _rows.size(); }
    UITalent& Row(size_t i) { return *_rows[i]; }
    // The talent shown by row `row` (rows run against the list's order).
    static const TalentsController::Talent& TalentOfRow(
        const std::vector<TalentsController::Talent>& talents, size_t row);
    const CurrencyCounter& Bolts() const { return _bolts; }
    // The scroll hints: the fades over the list's lower and upper edge and the thumb.
    const engine::ui::Image* BottomFade() const { return _bottomFade; }
    const engine::ui::Image* TopFade() const { return _topFade; }
    const engine::ui::Image* ScrollThumb() const { return _thumb; }

private:
    void ClearRows();
    // A row for each talent; `milestoneSfx` is the sound of a milestone reached (none: silent).
    void Rebuild(const std::vector<TalentsController::Talent>& talents,
                 const AudioEvent* milestoneSfx);
    void PlaceRows();
    void UpdateScrollHints();

    engine::ui::Node* _root = nullptr;
    engine::ui::Image* _list = nullptr;
    engine::ui::Node* _content = nullptr;
    engine::ui::Node* _empty = nullptr;
    engine::ui::Image* _bottomFade = nullptr;
    engine::ui::Image* _topFade = nullptr;
    engine::ui::Image* _thumbTrack = nullptr;
    engine::ui::Image* _thumb = nullptr;
    CurrencyCounter _bolts;
    std::vector<std::unique_ptr<UITalent>> _rows;
    // The list the rows were made for.
    const std::vector<TalentsController::Talent>* _shownList = nullptr;
    size_t _shownCount = 0;
    TalentsController* _controller = nullptr;
    float _scroll = 0.0f;
};

}  // namespace VorlApp
