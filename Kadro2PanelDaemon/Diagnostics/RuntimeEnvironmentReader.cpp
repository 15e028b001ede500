#include "Kadro2PanelDaemon/Diagnostics/RuntimeEnvironmentReader.h"

#include <charconv>
#include <fstream>
#include <sys/utsname.h>

namespace kadro {

namespace {

// "12", "\"22.04\"", "'3.19.1'" to up to three numbers.
RuntimeEnvironmentReader::SystemVersion parseVersion(std::string_view text) {
    while (!text.empty() && (text.front() == '"' || text.front() == '\''))
        text.remove_prefix(1);
    int numbers[3] = {0, 0, 0};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3 && at < end; ++i) {
        const auto [next, error] = std::from_chars(at, end, numbers[i]);
        if (error != std::errc()) {
            numbers[i] = 0;
            break;
        }
        if (next == end || *next != '.') break;
        at = next + 1;
    }
    return {numbers[0], numbers[1], numbers[2]};
}

} // namespace

RuntimeEnvironmentReader::SystemVersion
RuntimeEnvironmentReader::systemVersion(const std::filesystem::path& osRelease) {
    std::ifstream in(osRelease);
    constexpr std::string_view key = "VERSION_ID=";
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(key)) return parseVersion(std::string_view(line).substr(key.size()));
    return {};
}

std::string RuntimeEnvironmentReader::osVersion(const SystemVersion& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

std::string RuntimeEnvironmentReader::systemVersionLine(const SystemVersion& v,
                                                        const std::optional<std::string>& build) {
    std::string text = std::to_string(v.major) + "." + std::to_string(v.minor);
    if (v.patch != 0) text += "." + std::to_string(v.patch);
    if (build && !build->empty()) text += " (Build " + *build + ")";
    return text;
}

std::optional<std::string> RuntimeEnvironmentReader::kernelRelease() {
    utsname names{};
    if (::uname(&names) != 0 || names.release[0] == '\0') return std::nullopt;
    return std::string(names.release);
}

std::string RuntimeEnvironmentReader::architecture() {
    utsname names{};
    if (::uname(&names) != 0 || names.machine[0] == '\0') return "unknown";
    return names.machine;
}

asio::awaitable<RuntimeEnvironment>
RuntimeEnvironmentReader::current(const AppBundle& bundle,
                                  const norvi::protools::ProToolsVersionReader& proTools, Executor pool) {
    RuntimeEnvironment environment{bundle.string("CFBundleShortVersionString").value_or("unknown"),
                                   bundle.string("CFBundleVersion").value_or("unknown"),
                                   systemVersionLine(systemVersion(), kernelRelease()), architecture(),
                                   std::nullopt};
    auto version = co_await proTools.current(pool);
    environment.proTools = std::move(version);
    co_return environment;
}

} // namespace kadro
