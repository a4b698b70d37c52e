#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace VorlApp {

// One of the game's legal texts (the privacy policy, the terms of service), shipped as a text
// file among the built-in resources. A file whose whole text is one web address names the
// text's page instead, opened in the system's browser.
struct LegalText {
    static constexpr const char* kPrivacyPolicyFile = "PrivacyPolicy.txt";
    static constexpr const char* kTermsOfServiceFile = "TermsOfService.txt";
    // Longer files are refused: the page shows a short text, never a whole book.
    static constexpr std::uintmax_t kMaxBytes = 64 * 1024;

    // The page's title ("Privacy Policy").
    std::string title;
    // The text to show, or empty.
    std::string text;
    // The address to open instead, or empty.
    std::string url;

    bool IsMissing() const { return text.empty() && url.empty(); }

    // Reads `fileName` from `folder`. A missing, unreadable or oversized file is said once with
    // a warning and gives a missing text; the game goes on without it.
    static LegalText Load(const std::filesystem::path& folder, const std::string& fileName,
                          std::string title);

    // The texts shipped with the game, read from the resources on first use and kept for the
    // run: the consent popup and the settings page share one reading (and one warning).
    static const LegalText& ShippedPrivacyPolicy();
    static const LegalText& ShippedTermsOfService();
};

}  // namespace VorlApp
