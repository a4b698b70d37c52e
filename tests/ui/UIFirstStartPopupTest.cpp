/*
 * Builds the popup on a canvas and presses its buttons through the event system, so the tests
 * cover the whole path from a pointer to a raised event, an opened address or a notice. PopupBench
 * joins the parts and counts the accept and close events.
 */
#include "ui/UIFirstStartPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace VorlApp {
namespace {

// Presses the centre of the named node of the popup.
void Press(engine::ui::Canvas& canvas, engine::ui::EventSystem& events, const char* name) {
    // The node's rectangle is read below, so the layout has to be up to date first.
    canvas.Layout();
    engine::ui::Node* node = canvas.Find(name);
    ASSERT_NE(node, nullptr) << name;
    // The rectangle is in canvas units and the pointer in screen units, hence the scale.
    engine::ui::Vec2 at = node->WorldRect().Center() * canvas.Scale();
    events.PointerDown(0, at);
    events.PointerUp(0, at);
}

// The handlers keep `this`, so a bench has to stay where it was built and must not be copied or
// moved.
struct PopupBench {
    engine::ui::Canvas canvas;
    engine::ui::EventSystem events;
    UIFirstStartPopup popup;
    int accepted = 0;
    int closed = 0;

    PopupBench() {
        canvas.SetScreenSize({540, 960});
        popup.Build(canvas);
        events.AddCanvas(&canvas);
        popup.OnAccept.Add(Event::Action::WithToken(&accepted, [this] { ++accepted; }));
        popup.OnClose.Add(Event::Action::WithToken(&closed, [this] { ++closed; }));
    }
};

TEST(UIFirstStartPopup, AcceptAndCloseButtonsRaiseTheirEvents) {
    PopupBench b;
    Press(b.canvas, b.events, "CloseButton");
    EXPECT_EQ(b.closed, 1);
    EXPECT_EQ(b.accepted, 0);
    Press(b.canvas, b.events, "AcceptButton");
    EXPECT_EQ(b.accepted, 1);
}

TEST(UIFirstStartPopup, LinksOpenTheirAddressOrSayThatNoneIsSet) {
    // Has to exist before the press, or the warning would not be caught.
    engine::LogCapture log;
    PopupBench b;
    Press(b.canvas, b.events, "PrivacyButton");
    EXPECT_EQ(b.popup.Notice(), "No privacy policy address is set in this build.");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "UIFirstStartPopup > no privacy policy address is set."));

    std::vector<std::string> opened;
    b.popup.TermsOfServiceUrl = "https://example.org/terms";
    b.popup.OpenUrl = [&](const std::string& url) { opened.push_back(url); };
    Press(b.canvas, b.events, "TermsButton");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/terms"}));
    // The earlier notice is gone once a link opens.
    EXPECT_EQ(b.popup.Notice(), "");
    EXPECT_EQ(b.accepted, 0);
}

}  // namespace
}  // namespace VorlApp
