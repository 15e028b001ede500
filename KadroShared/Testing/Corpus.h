#pragma once
// Test-only helpers for finding the shared corpus of real files.
#include "KadroShared/Testing/BuildPaths.h"

#include <cstdlib>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace kadro::testing {

// The corpus folder: $KADRO_CORPUS_DIR when set, else ../shared/corpus beside the source tree.
// Empty when it does not exist, so tests can skip with a clear message.
inline std::filesystem::path corpusDir() {
    std::filesystem::path dir;
    if (const char* env = std::getenv("KADRO_CORPUS_DIR"); env && *env) dir = env;
    else dir = build::corpusDir;
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return {};
    return std::filesystem::weakly_canonical(dir, ec);
}

// The regular files below `dir` whose extension is `extension` (lower case, with the dot) in any
// case, sorted; none when `dir` is not a folder.
inline std::vector<std::filesystem::path> corpusFiles(const std::filesystem::path& dir, const std::string& extension) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        auto ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == extension && entry.is_regular_file(ec)) out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace kadro::testing

// Skips the current test when the corpus is absent.
#define KADRO_REQUIRE_CORPUS(var)                                                                  \
    const auto var = ::kadro::testing::corpusDir();                                                \
    if (var.empty()) GTEST_SKIP() << "corpus not found (../shared/corpus or $KADRO_CORPUS_DIR); skipping"
