#include "support/PngReader.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace brume_test {

namespace {

// A small inflate (RFC 1951): stored, fixed and dynamic Huffman blocks.
class Inflater {
public:
    Inflater(const uint8_t* data, size_t size) : _data(data), _size(size) {}

    bool Run(std::vector<uint8_t>& out) {
        int last = 0;
        do {
            last = Bits(1);
            int type = Bits(2);
            bool ok = type == 0   ? Stored(out)
                      : type == 1 ? Fixed(out)
                      : type == 2 ? Dynamic(out)
                                  : false;
            if (!ok || _failed) {
                return false;
            }
        } while (!last);
        return true;
    }

private:
    struct Huffman {
        std::array<uint16_t, 16> counts{};
        std::vector<uint16_t> symbols;
    };

    int Bits(int need) {
        int value = 0;
        for (int i = 0; i < need; ++i) {
            if (_pos >= _size) {
                _failed = true;
                return 0;
            }
            value |= ((_data[_pos] >> _bit) & 1) << i;
            if (++_bit == 8) {
                _bit = 0;
                ++_pos;
            }
        }
        return value;
    }

    static bool Build(Huffman& h, const uint16_t* lengths, int n) {
        h.counts.fill(0);
        for (int i = 0; i < n; ++i) {
            h.counts[lengths[i]]++;
        }
        h.counts[0] = 0;
        std::array<uint16_t, 16> offsets{};
        for (int len = 1; len < 16; ++len) {
            offsets[len] = static_cast<uint16_t>(offsets[len - 1] + h.counts[len - 1]);
        }
        h.symbols.assign(static_cast<size_t>(n), 0);
        for (int i = 0; i < n; ++i) {
            if (lengths[i] != 0) {
                h.symbols[offsets[lengths[i]]++] = static_cast<uint16_t>(i);
            }
        }
        return true;
    }

    int Decode(const Huffman& h) {
        int code = 0;
        int first = 0;
        int index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= Bits(1);
            int count = h.counts[len];
            if (code - count < first) {
                return h.symbols[static_cast<size_t>(index + (code - first))];
            }
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
            if (_failed) {
                return -1;
            }
        }
        _failed = true;
        return -1;
    }

    bool Stored(std::vector<uint8_t>& out) {
        if (_bit != 0) {
            _bit = 0;
            ++_pos;
        }
        if (_pos + 4 > _size) {
            return false;
        }
        size_t len = _data[_pos] | (_data[_pos + 1] << 8);
        _pos += 4;
        if (_pos + len > _size) {
            return false;
        }
        out.insert(out.end(), _data + _pos, _data + _pos + len);
        _pos += len;
        return true;
    }

    bool Codes(std::vector<uint8_t>& out, const Huffman& lit, const Huffman& dist) {
        static const uint16_t kLenBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                            15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                            67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const uint16_t kLenExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const uint16_t kDistBase[] = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const uint16_t kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                              6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            int symbol = Decode(lit);
            if (symbol < 0) {
                return false;
            }
            if (symbol < 256) {
                out.push_back(static_cast<uint8_t>(symbol));
            } else if (symbol == 256) {
                return true;
            } else {
                symbol -= 257;
                if (symbol >= 29) {
                    return false;
                }
                size_t len = kLenBase[symbol] + Bits(kLenExtra[symbol]);
                int d = Decode(dist);
                if (d < 0 || d >= 30) {
                    return false;
                }
                size_t back = kDistBase[d] + Bits(kDistExtra[d]);
                if (back > out.size()) {
                    return false;
                }
                size_t from = out.size() - back;
                for (size_t i = 0; i < len; ++i) {
                    out.push_back(out[from + i]);
                }
            }
            if (_failed) {
                return false;
            }
        }
    }

    bool Fixed(std::vector<uint8_t>& out) {
        std::array<uint16_t, 288> lengths{};
        for (int i = 0; i < 144; ++i)
            lengths[i] = 8;
        for (int i = 144; i < 256; ++i)
            lengths[i] = 9;
        for (int i = 256; i < 280; ++i)
            lengths[i] = 7;
        for (int i = 280; i < 288; ++i)
            lengths[i] = 8;
        Huffman lit;
        Build(lit, lengths.data(), 288);
        std::array<uint16_t, 30> d;
        d.fill(5);
        Huffman dist;
        Build(dist, d.data(), 30);
        return Codes(out, lit, dist);
    }

    bool Dynamic(std::vector<uint8_t>& out) {
        static const uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                           11, 4,  12, 3, 13, 2, 14, 1, 15};
        int nlen = Bits(5) + 257;
        int ndist = Bits(5) + 1;
        int ncode = Bits(4) + 4;
        std::array<uint16_t, 320> lengths{};
        for (int i = 0; i < ncode; ++i) {
            lengths[kOrder[i]] = static_cast<uint16_t>(Bits(3));
        }
        Huffman code;
        Build(code, lengths.data(), 19);
        lengths.fill(0);
        int index = 0;
        while (index < nlen + ndist) {
            int symbol = Decode(code);
            if (symbol < 0) {
                return false;
            }
            if (symbol < 16) {
                lengths[static_cast<size_t>(index++)] = static_cast<uint16_t>(symbol);
                continue;
            }
            uint16_t repeat = 0;
            int times = 0;
            if (symbol == 16) {
                if (index == 0) {
                    return false;
                }
                repeat = lengths[static_cast<size_t>(index - 1)];
                times = 3 + Bits(2);
            } else if (symbol == 17) {
                times = 3 + Bits(3);
            } else {
                times = 11 + Bits(7);
            }
            if (index + times > nlen + ndist) {
                return false;
            }
            while (times-- > 0) {
                lengths[static_cast<size_t>(index++)] = repeat;
            }
        }
        Huffman lit;
        Huffman dist;
        Build(lit, lengths.data(), nlen);
        Build(dist, lengths.data() + nlen, ndist);
        return Codes(out, lit, dist);
    }

    const uint8_t* _data;
    size_t _size;
    size_t _pos = 0;
    int _bit = 0;
    bool _failed = false;
};

uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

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
    if (width <= 0 || height <= 0 || channels == 0 || zdata.size() < 2) {
        result.error = "unsupported or missing picture header";
        return result;
    }
    std::vector<uint8_t> raw;
    Inflater inflater(zdata.data() + 2, zdata.size() - 2);
    if (!inflater.Run(raw)) {
        result.error = "the compressed picture data is broken";
        return result;
    }
    size_t stride = static_cast<size_t>(width) * channels;
    if (raw.size() < (stride + 1) * static_cast<size_t>(height)) {
        result.error = "the picture data is too short";
        return result;
    }
    std::vector<uint8_t> pixels(stride * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        uint8_t filter = raw[static_cast<size_t>(y) * (stride + 1)];
        const uint8_t* src = &raw[static_cast<size_t>(y) * (stride + 1) + 1];
        uint8_t* row = &pixels[static_cast<size_t>(y) * stride];
        const uint8_t* up = y > 0 ? row - stride : nullptr;
        for (size_t i = 0; i < stride; ++i) {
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
