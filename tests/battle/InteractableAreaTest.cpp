/*
 * Checks that each pointer call on an interactable area raises its matching event once and in call
 * order, and that a clone does not notify the original's listeners. One listener writes a word per
 * event into a shared list, which is then compared as a whole.
 */
#include "battle/InteractableArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VorlApp {
namespace {

TEST(InteractableAreaTest, PointerInputBecomesEvents) {
    InteractableArea area;
    std::vector<std::string> heard;
    engine::Vector2 pressed;
    struct Listener {
        std::vector<std::string>* heard;
        engine::Vector2* pressed;
        void Enter() { heard->push_back("enter"); }
        void Leave() { heard->push_back("leave"); }
        void Drop() { heard->push_back("drop"); }
        void Up() { heard->push_back("up"); }
        void Down(const engine::Vector2& at) {
            heard->push_back("down");
            *pressed = at;
        }
    } listener{&heard, &pressed};
    area.OnHoverStart->Add(Event::Action::Of<&Listener::Enter>(&listener));
    area.OnHoverEnd->Add(Event::Action::Of<&Listener::Leave>(&listener));
    area.ItemDropped->Add(Event::Action::Of<&Listener::Drop>(&listener));
    area.OnPointerUpStart->Add(Event::Action::Of<&Listener::Up>(&listener));
    // Only the press carries data, the pointer position, so it needs the action type with a
    // Vector2 while the others use the plain one.
    area.OnPointerDownStart->Add(
        EventWithData<engine::Vector2>::Action::Of<&Listener::Down>(&listener));

    area.OnPointerEnter();
    area.OnPointerDown({120.0f, 340.0f});
    area.OnPointerUp();
    area.OnDrop();
    area.OnPointerExit();
    EXPECT_EQ(heard, (std::vector<std::string>{"enter", "down", "up", "drop", "leave"}));
    EXPECT_EQ(pressed, (engine::Vector2{120.0f, 340.0f}));

    // A copy raises its own events.
    auto copy = area.Clone();
    static_cast<InteractableArea&>(*copy).OnPointerEnter();
    // The list still holds the five earlier words, so entering the clone did not reach the
    // listener bound to the original.
    EXPECT_EQ(heard.size(), 5u);
}

}  // namespace
}  // namespace VorlApp
