/*
 * Builds the whole WAV file in memory, a 44-byte header and then the samples, and writes it to a
 * temporary file that is renamed over the target. Put16 and Put32 emit the low byte first, as RIFF
 * requires, whatever the machine's byte order.
 */
#include "engine/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {

namespace {

void Put16(std::vector<char>& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

// Copies exactly four characters, so a tag must have that many; "fmt " needs its trailing space.
void PutText(std::vector<char>& out, const char* text) {
    out.insert(out.end(), text, text + 4);
}

}  // namespace

std::string WriteWavFile(const std::filesystem::path& file, const AudioClip& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    PutText(bytes, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    Put32(bytes, 36 + dataBytes);
    PutText(bytes, "WAVE");
    PutText(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, 1);  // mono
    Put32(bytes, static_cast<uint32_t>(clip.sampleRate));
    // Bytes per second: 22050 Hz at 2 bytes a sample gives 44100.
    Put32(bytes, static_cast<uint32_t>(clip.sampleRate) * 2);
    Put16(bytes, 2);
    Put16(bytes, 16);
    PutText(bytes, "data");
    Put32(bytes, dataBytes);
    for (int16_t s : clip.samples) {
        Put16(bytes, static_cast<uint16_t>(s));
    }
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing first brings buffered write errors into the check below, which also catches a
        // failed open. The block closes the stream before the rename.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return "could not write " + temporary.string();
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return "could not rename " + temporary.string() + " to " + file.string();
    }
    return {};
}

}  // namespace engine
