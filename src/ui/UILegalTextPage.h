#pragma once

#include <string>

#include "ui/LegalText.h"

namespace engine::ui {
class Node;
class Text;
}  // namespace engine::ui

namespace VorlApp {

// An in-game page that shows one of the game's legal texts over whatever is below it, with a
// back button. Hidden until shown.
class UILegalTextPage {
public:
    // Makes the page, hidden, filling `parent`.
    engine::ui::Node* Build(engine::ui::Node& parent);

    void Show(const LegalText& legal);
    void Hide();
    bool IsShown() const;
    // The title and text shown last.
    const std::string& ShownTitle() const { return _shownTitle; }
    const std::string& ShownText() const { return _shownText; }

private:
    engine::ui::Node* _root = nullptr;
    engine::ui::Text* _title = nullptr;
    engine::ui::Text* _body = nullptr;
    std::string _shownTitle;
    std::string _shownText;
};

}  // namespace VorlApp
