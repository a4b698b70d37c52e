#pragma once

// The whole of a file as bytes, and a file made of given bytes: how the tests look at and
// plant saves, records and other files.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace brume_test {

inline std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

}  // namespace brume_test
