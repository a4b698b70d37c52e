#pragma once

#include <functional>
#include <string>

#include "app/Event.h"
#include "ui/LegalText.h"
#include "ui/UILegalTextPage.h"

namespace engine::ui {
class Node;
class Text;
}  // namespace engine::ui

namespace VorlApp {

// The first-start popup: a welcome, the privacy policy and terms of service links, and the
// accept button that lets the game begin. Closing it does nothing but raise its event: the
// popup stays until the player accepts.
class UIFirstStartPopup {
public:
    // The addresses the two links open in the system's browser. This build ships none: the
    // links show the game's own texts below on an in-game page instead.
    std::string PrivacyPolicyUrl;
    std::string TermsOfServiceUrl;
    // The game's own texts (a text that names a web address is opened like the addresses).
    LegalText PrivacyPolicy;
    LegalText TermsOfService;
    // Opens an address in the system's browser; none: the links only report that no browser
    // is available.
    std::function<void(const std::string& url)> OpenUrl;

    Event OnAccept;
    Event OnClose;

    // Makes the popup (a dimmed full-screen layer with the panel) under `parent`.
    engine::ui::Node* Build(engine::ui::Node& parent);

    void Accept() { OnAccept.Raise(); }
    void Close() { OnClose.Raise(); }
    void OpenPrivacyPolicy() { Open(PrivacyPolicyUrl, PrivacyPolicy, "privacy policy"); }
    void OpenTermsOfService() { Open(TermsOfServiceUrl, TermsOfService, "terms of service"); }

    UILegalTextPage& TextPage() { return _textPage; }

    // The line under the links after a link was pressed ("" before).
    const std::string& Notice() const { return _notice; }

private:
    void Open(const std::string& url, const LegalText& legal, const char* what);
    void OpenAddress(const std::string& url);

    UILegalTextPage _textPage;

    engine::ui::Text* _noticeText = nullptr;
    std::string _notice;
};

}  // namespace VorlApp
