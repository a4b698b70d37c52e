#pragma once

#include <functional>
#include <string>

#include "app/Event.h"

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
    // The addresses the two links open. This build ships none, so the links say so instead of
    // opening a browser.
    std::string PrivacyPolicyUrl;
    std::string TermsOfServiceUrl;
    // Opens an address in the system's browser; none: the links only report that no browser
    // is available.
    std::function<void(const std::string& url)> OpenUrl;

    Event OnAccept;
    Event OnClose;

    // Makes the popup (a dimmed full-screen layer with the panel) under `parent`.
    engine::ui::Node* Build(engine::ui::Node& parent);

    void Accept() { OnAccept.Raise(); }
    void Close() { OnClose.Raise(); }
    void OpenPrivacyPolicy() { Open(PrivacyPolicyUrl, "privacy policy"); }
    void OpenTermsOfService() { Open(TermsOfServiceUrl, "terms of service"); }

    // The line under the links after a link was pressed ("" before).
    const std::string& Notice() const { return _notice; }

private:
    void Open(const std::string& url, const char* what);

    engine::ui::Text* _noticeText = nullptr;
    std::string _notice;
};

}  // namespace VorlApp
