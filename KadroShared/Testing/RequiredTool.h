#pragma once
// Test-only guard for tests that run an outside program (ffmpeg, ffprobe): without it a developer's
// machine skips the test; CI installs every tool, so there (when $CI is set) a missing one fails.
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kadro::testing {

// Whether the environment says this is a CI run ($CI set, and not "false" or "0").
inline bool toolsRequired() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::string_view(ci) != "false" && std::string_view(ci) != "0";
}

// The first of `tools` that is not there, or empty.
inline std::string firstMissingTool(std::initializer_list<std::string_view> tools) {
    std::error_code ec;
    for (const auto tool : tools)
        if (!std::filesystem::exists(std::filesystem::path(tool), ec)) return std::string(tool);
    return {};
}

} // namespace kadro::testing

// Skips the current test when one of the tools is missing, or fails it when $CI is set.
#define KADRO_REQUIRE_TOOLS(...)                                                                   \
    if (const auto kadroMissingTool = ::kadro::testing::firstMissingTool({__VA_ARGS__});           \
        kadroMissingTool.empty()) {                                                                \
    } else if (::kadro::testing::toolsRequired())                                                  \
        FAIL() << kadroMissingTool << " not installed, and $CI requires it";                       \
    else                                                                                           \
        GTEST_SKIP() << kadroMissingTool << " not installed"
