#pragma once
// Test files on disk for the validator's entry points, and how an entry point refuses one.
#include "Morvane/MorvaneFixtures/ObjectModelTestTree.h"
#include "Morvane/Models/AAFParseError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace morvane::testing {

// `bytes` written as `name` in the test's temporary folder.
inline std::filesystem::path savedFile(const std::string& name, const Bytes& bytes) {
    const auto path = std::filesystem::path(::testing::TempDir()) / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The file whose root object is `root`, written as `name`.
inline std::filesystem::path savedAAF(const std::string& name, const TestObject& root) {
    return savedFile(name, compoundImage(root.rootChildren(), root.classID()));
}

// The case `read` refuses the file at `path` with; fails the test when it reads it.
template <class Read> AAFParseError::Case parseRefusal(const std::filesystem::path& path, Read read) {
    try {
        read(path);
    } catch (const AAFParseError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no error for " << path;
    return AAFParseError::Case::missingStream;
}

} // namespace morvane::testing
