#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace brume_test {

// A decoded picture: 8-bit RGBA, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // Channel values of pixel (x, y): r, g, b, a.
    const uint8_t* At(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
};

struct PngReadResult {
    Picture picture;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// Reads the PNG files the game writes (8-bit grey, RGB or RGBA, grey with alpha, not
// interlaced), so tests can look at screenshots; zlib inflates the data.
PngReadResult ReadPng(const std::filesystem::path& file);

}  // namespace brume_test
