#pragma once

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>

namespace sprite::test {

// A fresh directory that is the current directory for the object's lifetime, so the
// files a program writes under relative names land in it and nowhere else. It is removed
// afterwards and the old current directory comes back.
class TemporaryDirectory {
public:
    TemporaryDirectory()
    {
        // A random name made here rather than by mkdtemp, which Windows lacks; creating
        // the directory is the test of whether the name is free.
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            char name[32];
            std::snprintf(name, sizeof name, "sprite-test-%08x", static_cast<unsigned>(random()));
            const auto path = std::filesystem::temp_directory_path() / name;
            std::error_code error;
            if (std::filesystem::create_directory(path, error)) {
                enter(path);
                return;
            }
        }
        throw std::runtime_error("cannot make a temporary directory");
    }
    // A directory of a fixed name, for a screen that shows the current directory.
    explicit TemporaryDirectory(const std::filesystem::path& fixedPath)
    {
        std::filesystem::remove_all(fixedPath);
        std::filesystem::create_directory(fixedPath);
        enter(fixedPath);
    }
    ~TemporaryDirectory()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // The names of the entries in the directory, hidden ones included.
    std::set<std::string> entries() const { return entriesOf(m_path); }
    static std::set<std::string> entriesOf(const std::filesystem::path& directory)
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            const std::u8string name = entry.path().filename().u8string();
            names.insert(std::string(name.begin(), name.end()));
        }
        return names;
    }

private:
    void enter(const std::filesystem::path& path)
    {
        m_previous = std::filesystem::current_path();
        m_path = path;
        std::filesystem::current_path(m_path);
    }

    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

} // namespace sprite::test
