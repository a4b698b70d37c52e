/*
 * Builds the first-start popup under a given node and turns button presses into events, opened
 * addresses or an in-game page. Accept and close only raise their events, so the listeners decide
 * when the popup goes. Both links run through Open(), which picks an address, the game's own text
 * or a notice. The button callbacks hold a plain pointer to this object, so it must stay alive and
 * in place for as long as the nodes can be pressed.
 */
#include "ui/UIFirstStartPopup.h"

#include "art/ArtImage.h"
#include "art/OutlinedText.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

namespace VorlApp {

namespace {

using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Node;

// `y` runs from the parent's upper edge down to the button's upper edge, since anchor and pivot
// both sit at the top. The caller still has to set onClick.
Button* LinkButton(Node& parent, const char* name, const char* label, float y) {
    auto* b = parent.CreateChild<Button>(name, Color::FromHex(0xEDE6FFFF));
    b->SetFixed({0.5f, 0.0f}, {0, y}, {300, 44});
    b->pivot = {0.5f, 0.0f};
    b->cornerRadius = 14;
    b->outlineThickness = 2;
    b->outlineColor = Color::FromHex(0x8C7BC9FF);
    auto* t = b->CreateChild<engine::ui::Text>("Label", label);
    t->SetStretch();
    t->style.fontSize = 19;
    t->style.weight = engine::FontWeight::Bold;
    t->style.color = Color::FromHex(0x4B3B7EFF);
    return b;
}

}  // namespace

Node* UIFirstStartPopup::Build(Node& parent) {
    auto* dim = parent.CreateChild<Image>("FirstStartPopup", Color::FromHex(0x120C24E0));
    dim->SetStretch();

    auto* panel = dim->CreateChild<Image>("Panel", Color::White());
    panel->SetFixed({0.5f, 0.5f}, {0, 0}, {440, 600});
    panel->cornerRadius = 28;
    panel->gradient =
        engine::ColorGradient::Vertical(Color::FromHex(0xFFFFFFFF), Color::FromHex(0xE9E1FFFF));
    panel->outlineThickness = 4;
    panel->outlineColor = Color::FromHex(0x4B3B7EFF);

    auto* title = panel->CreateChild<OutlinedText>("Title", "Welcome to Brume!");
    // Shifted 8 to the left to clear the close button: in the 440 wide panel the title spans 42 to
    // 382, and the button starts at 386.
    title->SetFixed({0.5f, 0.0f}, {-8, 32}, {340, 48});
    title->pivot = {0.5f, 0.0f};
    title->style.autoSize = true;
    title->style.minSize = 20;
    title->style.maxSize = 34;
    title->style.color = Color::FromHex(0xFFE46BFF);
    title->outlineWidth = 2.5f;

    auto* jelly = panel->CreateChild<ArtImage>("Jelly", ArtImage::Kind::Jelly);
    jelly->level = 2;
    jelly->SetFixed({0.5f, 0.0f}, {-60, 92}, {120, 120});
    jelly->pivot = {0.5f, 0.0f};
    auto* jelly2 = panel->CreateChild<ArtImage>("Jelly2", ArtImage::Kind::Jelly);
    jelly2->level = 5;
    jelly2->SetFixed({0.5f, 0.0f}, {60, 92}, {120, 120});
    jelly2->pivot = {0.5f, 0.0f};

    auto* body = panel->CreateChild<engine::ui::Text>(
        "Body",
        "Merge Jellies, send them into battle\nand beat the Bots!\n\nBefore you start, please "
        "read and\naccept our privacy policy and\nterms of service.");
    body->SetFixed({0.5f, 0.0f}, {0, 222}, {400, 150});
    body->pivot = {0.5f, 0.0f};
    body->style.fontSize = 20;
    body->style.color = Color::FromHex(0x3B2A5AFF);

    // The rows are placed by hand: the body ends at 372, the links take 380 to 424 and 432 to 476,
    // the notice 478 to 500, and the accept button starts at 508. Enlarging one means moving its
    // neighbours.
    Button* privacy = LinkButton(*panel, "PrivacyButton", "Privacy Policy", 380);
    privacy->onClick = [this] { OpenPrivacyPolicy(); };
    Button* terms = LinkButton(*panel, "TermsButton", "Terms of Service", 432);
    terms->onClick = [this] { OpenTermsOfService(); };

    auto* notice = panel->CreateChild<engine::ui::Text>("Notice");
    notice->SetFixed({0.5f, 0.0f}, {0, 478}, {420, 22});
    notice->pivot = {0.5f, 0.0f};
    notice->style.fontSize = 14;
    notice->style.color = Color::FromHex(0x8C4B6BFF);
    _noticeText = notice;

    auto* accept = panel->CreateChild<Button>("AcceptButton", Color::FromHex(0x4CC95FFF));
    accept->SetFixed({0.5f, 1.0f}, {0, -26}, {300, 66});
    accept->pivot = {0.5f, 1.0f};
    accept->cornerRadius = 22;
    accept->outlineThickness = 3;
    accept->outlineColor = Color::FromHex(0x1F6B2CFF);
    accept->onClick = [this] { Accept(); };
    auto* acceptText = accept->CreateChild<OutlinedText>("Label", "Accept & Play");
    acceptText->SetStretch();
    acceptText->style.fontSize = 28;

    auto* close = panel->CreateChild<Button>("CloseButton", Color::FromHex(0x4B3B7EFF));
    close->SetFixed({1.0f, 0.0f}, {-14, 14}, {40, 40});
    close->pivot = {1.0f, 0.0f};
    close->shape = engine::ui::ImageShape::Ellipse;
    close->onClick = [this] { Close(); };
    auto* x = close->CreateChild<engine::ui::Text>("Label", "x");
    x->SetStretch();
    x->style.fontSize = 22;
    x->style.weight = engine::FontWeight::Bold;
    // Over the popup, so that its back button leads to the popup again.
    _textPage.Build(*dim);
    return dim;
}

// `url` wins over the legal text's own address, and that address wins over its text. Only when all
// three are empty does the player get a notice, with `what` naming the missing item.
void UIFirstStartPopup::Open(const std::string& url, const LegalText& legal, const char* what) {
    if (!url.empty()) {
        OpenAddress(url);
    } else if (!legal.url.empty()) {
        OpenAddress(legal.url);
    } else if (!legal.text.empty()) {
        _notice.clear();
        _textPage.Show(legal);
    } else {
        _notice = std::string("No ") + what + " address is set in this build.";
        engine::LogWarning("UIFirstStartPopup > no " + std::string(what) + " address is set.");
    }
    // Runs after every branch, so a cleared notice also wipes an earlier press's message from the
    // screen. Before Build() there is no text node and only the string changes.
    if (_noticeText != nullptr) {
        _noticeText->text = _notice;
    }
}

void UIFirstStartPopup::OpenAddress(const std::string& url) {
    // Checked first because calling an empty std::function throws.
    if (!OpenUrl) {
        _notice = "No browser available: " + url;
    } else {
        _notice.clear();
        OpenUrl(url);
    }
}

}  // namespace VorlApp
