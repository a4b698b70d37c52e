/*
 * Turns a PNG file into an RGBA picture in stages: it walks the chunks to collect the size, the
 * colour type and the compressed data, inflates that data in one go, undoes the row filters and
 * widens each pixel to four bytes. Each failure returns early with its text in the result's error.
 * The picture is filled only after the last check has passed, so a failed read leaves it empty.
 */
#include "support/PngReader.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <zlib.h>

namespace brume_test {

namespace {

// Puts the highest byte first, as PNG stores its numbers: 0, 0, 2, 28 give 2 * 256 + 28 = 540.
// Each shifted byte is widened first, so a top byte of 128 or more does not overflow a signed int.
uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Picks whichever of left (a), up (b) and upper left (c) is nearest to a + b - c. For 10, 20 and
// 15 the estimate is 15, the distances are 5, 5 and 0, and c is returned. Ties go to a, then b;
// another order would decode wrong pixels.
int Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a);
    int pb = std::abs(p - b);
    int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

}  // namespace

PngReadResult ReadPng(const std::filesystem::path& file) {
    PngReadResult result;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = "cannot open " + file.string();
        return result;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) {
        result.error = "not a PNG file";
        return result;
    }
    int width = 0;
    int height = 0;
    int colorType = -1;
    std::vector<uint8_t> zdata;
    size_t pos = 8;
    while (pos + 8 <= bytes.size()) {
        uint32_t len = Be32(&bytes[pos]);
        std::string type(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
        // A chunk is 12 bytes longer than its body: length, type and checksum, 4 each.
        if (pos + 12 + len > bytes.size()) {
            result.error = "truncated chunk " + type;
            return result;
        }
        const uint8_t* body = &bytes[pos + 8];
        if (type == "IHDR") {
            width = static_cast<int>(Be32(body));
            height = static_cast<int>(Be32(body + 4));
            if (body[8] != 8 || body[12] != 0) {
                result.error = "only 8-bit, non-interlaced pictures are read";
                return result;
            }
            colorType = body[9];
        } else if (type == "IDAT") {
            // One compressed stream may be split over several IDAT chunks at any byte, so the
            // pieces are joined before inflating.
            zdata.insert(zdata.end(), body, body + len);
        } else if (type == "IEND") {
            break;
        }
        pos += 12 + len;
    }
    int channels = colorType == 0   ? 1
                   : colorType == 2 ? 3
                   : colorType == 4 ? 2
                   : colorType == 6 ? 4
                                    : 0;
    // Without an IHDR chunk the size is still 0 and the colour type -1, so that case ends here
    // too.
    if (width <= 0 || height <= 0 || channels == 0 || zdata.size() < 2) {
        result.error = "unsupported or missing picture header";
        return result;
    }
    size_t stride = static_cast<size_t>(width) * channels;
    // Every row is its filter byte and its pixels, so the inflated size is known.
    std::vector<uint8_t> raw((stride + 1) * static_cast<size_t>(height));
    // Goes in as the room available and comes back as the bytes written, so a stream that ends
    // early shows as a smaller number.
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, zdata.data(), static_cast<uLong>(zdata.size())) != Z_OK ||
        rawSize != raw.size()) {
        result.error = "the compressed picture data is broken or too short";
        return result;
    }
    std::vector<uint8_t> pixels(stride * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        uint8_t filter = raw[static_cast<size_t>(y) * (stride + 1)];
        const uint8_t* src = &raw[static_cast<size_t>(y) * (stride + 1) + 1];
        uint8_t* row = &pixels[static_cast<size_t>(y) * stride];
        const uint8_t* up = y > 0 ? row - stride : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            // The neighbours are bytes already decoded, one whole pixel apart, and count as 0
            // outside the picture.
            int a = i >= static_cast<size_t>(channels) ? row[i - channels] : 0;
            int b = up ? up[i] : 0;
            int c = (up && i >= static_cast<size_t>(channels)) ? up[i - channels] : 0;
            int v = src[i];
            switch (filter) {
                case 0:
                    break;
                case 1:
                    v += a;
                    break;
                case 2:
                    v += b;
                    break;
                case 3:
                    v += (a + b) / 2;
                    break;
                case 4:
                    v += Paeth(a, b, c);
                    break;
                default:
                    result.error = "unknown row filter";
                    return result;
            }
            // The sum wraps at 256, as the filters expect: 250 + 10 is stored as 4.
            row[i] = static_cast<uint8_t>(v);
        }
    }
    Picture& p = result.picture;
    p.width = width;
    p.height = height;
    p.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        const uint8_t* s = &pixels[i * channels];
        uint8_t* d = &p.rgba[i * 4];
        if (channels >= 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = channels == 4 ? s[3] : 255;
        } else {
            d[0] = d[1] = d[2] = s[0];
            d[3] = channels == 2 ? s[1] : 255;
        }
    }
    return result;
}

}  // namespace brume_test
