#pragma once
// Test-only helpers for finding the shared corpus of real files.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kadro::testing {

// The corpus folder: $KADRO_CORPUS_DIR when set, else ../shared/corpus beside the source tree.
// Empty when it does not exist, so tests can skip with a clear message.
inline std::filesystem::path corpusDir() {
    std::filesystem::path dir;
    if (const char* env = std::getenv("KADRO_CORPUS_DIR"); env && *env) dir = env;
#ifdef KADRO_CORPUS_DIR
    else dir = KADRO_CORPUS_DIR;
#endif
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return {};
    return std::filesystem::weakly_canonical(dir, ec);
}

} // namespace kadro::testing

// Skips the current test when the corpus is absent.
#define KADRO_REQUIRE_CORPUS(var)                                                                  \
    const auto var = ::kadro::testing::corpusDir();                                                \
    if (var.empty()) GTEST_SKIP() << "corpus not found (../shared/corpus or $KADRO_CORPUS_DIR); skipping"
