#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sprite::test {

// A path from a name in UTF-8, the program's form of names, on every host.
inline std::filesystem::path utf8Path(const std::string& name) { return std::u8string(name.begin(), name.end()); }

// The whole content of a file, or "" when it cannot be read.
inline std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes or replaces a file with exactly these bytes.
inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace sprite::test
