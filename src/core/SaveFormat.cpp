#include "core/SaveFormat.h"

#include "core/FieldTable.h"

namespace VorlApp {

std::string SaveFormat::Write(const Player& player) {
    // Straight from the field tables to text: the same bytes as the JSON tree dumped with an
    // indent of 4 (keys in declaration order), at a fraction of the cost of the tree. Non-finite
    // floats are replaced by the field writers; text that is not valid UTF-8 (a name set by
    // code) is replaced, never thrown about.
    std::string text;
    text.reserve(kTypicalBytes);
    TextOut out(text);
    Player::Fields().WriteText(&player, out);
    return text;
}

std::string SaveFormat::WriteThroughTree(const Player& player) {
    Json document;
    Player::Fields().Write(&player, document);
    return document.dump(4, ' ', false, Json::error_handler_t::replace);
}

SaveFormat::ReadResult SaveFormat::Read(std::string_view text, Player& player) {
    ReadResult result;
    player = Player{};
    ReadJson document =
        ReadJson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        result.error = "malformed JSON";
        return result;
    }
    if (!document.is_object()) {
        result.error = "the document is not a JSON object";
        return result;
    }
    ReadContext context;
    Player::Fields().Read(document, &player, context);
    result.warnings = context.Warnings();

    auto version = document.find("version");
    result.versionPresent = version != document.end();
    if (version != document.end() && !version->is_number_integer()) {
        player.version = 0;
    }
    player.Normalize(result.warnings);
    result.status = Status::Loaded;
    return result;
}

}  // namespace VorlApp
