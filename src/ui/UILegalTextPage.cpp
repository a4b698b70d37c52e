/*
 * Builds a full-screen text page once and then reuses it: Show() swaps in the title and body and
 * activates the root, and Hide(), which the back button also calls, deactivates it. The root's
 * active flag is the only record of whether the page is shown.
 */
#include "ui/UILegalTextPage.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

namespace VorlApp {

using engine::Color;

engine::ui::Node* UILegalTextPage::Build(engine::ui::Node& parent) {
    auto* root = parent.CreateChild<engine::ui::Image>("LegalTextPage", Color::FromHex(0x120C24F0));
    root->SetStretch();
    _root = root;

    auto* panel = root->CreateChild<engine::ui::Image>("Panel", Color::FromHex(0xF4F0FFFF));
    panel->SetFixed({0.5f, 0.5f}, {0, 0}, {480, 820});
    panel->cornerRadius = 24;
    panel->outlineThickness = 3;
    panel->outlineColor = Color::FromHex(0x4B3B7EFF);

    _title = panel->CreateChild<engine::ui::Text>("Title");
    _title->SetFixed({0.5f, 0.0f}, {0, 24}, {420, 40});
    _title->pivot = {0.5f, 0.0f};
    _title->style.fontSize = 28;
    _title->style.weight = engine::FontWeight::Bold;
    _title->style.color = Color::FromHex(0x4B3B7EFF);

    _body = panel->CreateChild<engine::ui::Text>("Body");
    _body->SetFixed({0.5f, 0.0f}, {0, 80}, {440, 620});
    _body->pivot = {0.5f, 0.0f};
    _body->style.fontSize = 17;
    // Long texts shrink from size 17 down to 10 to fit the 620 high box, which ends at 700, above
    // the back button at 736.
    _body->style.autoSize = true;
    _body->style.minSize = 10;
    _body->style.maxSize = 17;
    _body->style.color = Color::FromHex(0x2B1E48FF);

    auto* back = panel->CreateChild<engine::ui::Button>("BackButton", Color::FromHex(0x4B3B7EFF));
    back->SetFixed({0.5f, 1.0f}, {0, -24}, {240, 60});
    back->pivot = {0.5f, 1.0f};
    back->cornerRadius = 20;
    // Captures this object, so the page must outlive its nodes and not be moved after Build().
    back->onClick = [this] { Hide(); };
    auto* label = back->CreateChild<engine::ui::Text>("Label", "Back");
    label->SetStretch();
    label->style.fontSize = 24;
    label->style.weight = engine::FontWeight::Bold;

    root->active = false;
    return root;
}

// Before Build() only the strings are stored. A later Build() does not fill them in, so the page
// needs another Show().
void UILegalTextPage::Show(const LegalText& legal) {
    _shownTitle = legal.title;
    _shownText = legal.text;
    if (_root == nullptr) {
        return;
    }
    // _title and _body are set in the same Build() as _root, so the one null check covers all
    // three.
    _title->text = legal.title;
    _body->text = legal.text;
    _root->active = true;
}

void UILegalTextPage::Hide() {
    if (_root != nullptr) {
        _root->active = false;
    }
}

bool UILegalTextPage::IsShown() const {
    return _root != nullptr && _root->active;
}

}  // namespace VorlApp
