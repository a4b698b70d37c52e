/*
 * Loads a legal text from a file and decides whether it is text to show or an address to open.
 * Load checks the file's kind and size before reading, trims the content and fills either `text`
 * or `url`. On failure both stay empty and only the title is set, which is how callers recognise a
 * missing text.
 */
#include "ui/LegalText.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace VorlApp {

namespace {

bool IsWebAddress(const std::string& text) {
    if (!(text.starts_with("https://") || text.starts_with("http://"))) {
        return false;
    }
    // An address followed by more words contains white space, so it counts as ordinary text.
    return text.find_first_of(" \t\r\n") == std::string::npos;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but white space has no first character to keep and becomes empty.
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    // Both ends are included, hence the + 1: two spaces, "ab" and a newline give 3 - 2 + 1 = 2
    // characters.
    return text.substr(first, last - first + 1);
}

}  // namespace

LegalText LegalText::Load(const std::filesystem::path& folder, const std::string& fileName,
                          std::string title) {
    LegalText legal;
    legal.title = std::move(title);
    const std::filesystem::path path = folder / fileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        engine::LogWarning("LegalText > '" + path.string() + "' is missing; the " + legal.title +
                           " cannot be shown.");
        return legal;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Checked before reading, so an oversized file is not loaded into memory; exactly 65536 bytes
    // still pass.
    if (ec || size > kMaxBytes) {
        engine::LogWarning("LegalText > '" + path.string() + "' is larger than " +
                           std::to_string(kMaxBytes) + " bytes; the " + legal.title +
                           " cannot be shown.");
        return legal;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open has its fail bit set and is caught here.
    if (!in.good() && !in.eof()) {
        engine::LogWarning("LegalText > '" + path.string() + "' cannot be read; the " +
                           legal.title + " cannot be shown.");
        return legal;
    }
    // Trimmed before the address test, or a newline at the end of the file would turn an address
    // into text.
    text = Trimmed(text);
    if (IsWebAddress(text)) {
        legal.url = text;
    } else {
        legal.text = text;
    }
    if (legal.IsMissing()) {
        engine::LogWarning("LegalText > '" + path.string() + "' is empty; the " + legal.title +
                           " cannot be shown.");
    }
    return legal;
}

const LegalText& LegalText::ShippedPrivacyPolicy() {
    // A failed load is kept too, so a file missing on first use stays missing until the game
    // restarts.
    static const LegalText text =
        Load(engine::ResourceFolder(), kPrivacyPolicyFile, "Privacy Policy");
    return text;
}

const LegalText& LegalText::ShippedTermsOfService() {
    static const LegalText text =
        Load(engine::ResourceFolder(), kTermsOfServiceFile, "Terms of Service");
    return text;
}

}  // namespace VorlApp
