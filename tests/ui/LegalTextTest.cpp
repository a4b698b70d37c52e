/*
 * Checks how a legal text is loaded from a file and how the first start popup presents it. A
 * loaded file ends up as a text or as an address, and the popup shows the one on its page and
 * hands the other to its OpenUrl callback.
 */
#include "ui/LegalText.h"

#include <gtest/gtest.h>

#include "../support/FileText.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "ui/UIFirstStartPopup.h"

namespace VorlApp {
namespace {

TEST(LegalText, ShippedTextsAreTheGamesOwnAndFitThePage) {
    engine::LogCapture log;
    for (const char* file : {LegalText::kPrivacyPolicyFile, LegalText::kTermsOfServiceFile}) {
        SCOPED_TRACE(file);
        const LegalText legal = LegalText::Load(engine::ResourceFolder(), file, "t");
        EXPECT_FALSE(legal.text.empty());
        EXPECT_TRUE(legal.url.empty());
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST(LegalText, AFileIsATextAnAddressOrMissingWithOneWarning) {
    const std::filesystem::path folder = engine::MakeTemporaryFolder("brume-legal");
    struct Case {
        const char* name;
        std::string content;  // "-": no file
        std::string text;
        std::string url;
        size_t warnings;
    };
    // Space around the content is trimmed, so newlines alone count as empty. One byte above
    // kMaxBytes refuses the whole file instead of cutting it.
    const Case cases[] = {
        {"text", "Line one\nLine two\n", "Line one\nLine two", "", 0},
        {"address", "  https://example.org/privacy\n", "", "https://example.org/privacy", 0},
        {"missing", "-", "", "", 1},
        {"empty", "\n\n", "", "", 1},
        {"too long", std::string(LegalText::kMaxBytes + 1, 'a'), "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder / "Text.txt";
        // The cases share one path. Without the removal, "missing" would read the file that
        // "address" left behind.
        std::filesystem::remove(path);
        if (c.content != "-") {
            brume_test::WriteFileBytes(path, c.content);
        }
        // A new capture for each case starts its warning count at zero.
        engine::LogCapture log;
        const LegalText legal = LegalText::Load(folder, "Text.txt", "Privacy Policy");
        EXPECT_EQ(legal.text, c.text);
        EXPECT_EQ(legal.url, c.url);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
    }
    std::filesystem::remove_all(folder);
}

TEST(LegalText, TheFirstStartLinksShowTheTextOnAPageOrOpenItsAddress) {
    engine::ui::Canvas canvas("c");
    UIFirstStartPopup popup;
    popup.Build(canvas);
    popup.PrivacyPolicy = {"Privacy Policy", "All stays here.", ""};
    popup.TermsOfService = {"Terms of Service", "", "https://example.org/terms"};
    std::vector<std::string> opened;
    // Recording the address stands in for opening a browser.
    popup.OpenUrl = [&](const std::string& url) { opened.push_back(url); };

    EXPECT_FALSE(popup.TextPage().IsShown());
    popup.OpenPrivacyPolicy();
    EXPECT_TRUE(popup.TextPage().IsShown());
    EXPECT_EQ(popup.TextPage().ShownText(), "All stays here.");
    EXPECT_TRUE(opened.empty());
    // Hidden again, or the check after the terms would find the privacy page still up.
    popup.TextPage().Hide();

    popup.OpenTermsOfService();
    EXPECT_FALSE(popup.TextPage().IsShown());
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/terms"});
}

}  // namespace
}  // namespace VorlApp
