/*
 * Collects what the daemon reports about its surroundings: its own bundle version, the system, the
 * kernel, the processor and Pro Tools. current() joins the parts into one record. The system's
 * name and version are read line by line from an os-release file, the kernel release and machine
 * name come from uname(), and a value that cannot be read falls back to a default or none, so a
 * missing source does not fail the record.
 */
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
    // Parts that are never reached stay 0, so "12" gives 12.0.0.
    int numbers[3] = {0, 0, 0};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3 && at < end; ++i) {
        const auto [next, error] = std::from_chars(at, end, numbers[i]);
        // An empty or non-numeric part, or one too large for an int, counts as 0 and ends the
        // parse: "12.x.3" gives 12.0.0.
        if (error != std::errc()) {
            numbers[i] = 0;
            break;
        }
        // Anything but a dot ends the number, which also drops the closing quote: "22.04" in
        // quotes gives 22 and 4, then stops at the quote.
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

std::string RuntimeEnvironmentReader::systemName(const std::filesystem::path& osRelease) {
    std::ifstream in(osRelease);
    std::string pretty, name, version;
    const auto value = [](std::string_view line, std::string_view key) {
        std::string text(line.substr(key.size()));
        // Quotes go only as a matching pair; the size check keeps a lone quote from being taken as
        // both ends.
        if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
            text = text.substr(1, text.size() - 2);
        return text;
    };
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("PRETTY_NAME=")) pretty = value(line, "PRETTY_NAME=");
        else if (line.starts_with("NAME=")) name = value(line, "NAME=");
        else if (line.starts_with("VERSION_ID=")) version = value(line, "VERSION_ID=");
    }
    if (!pretty.empty()) return pretty;
    if (name.empty()) return "Linux";
    // A system that gives no VERSION_ID is named by NAME alone.
    return version.empty() ? name : name + " " + version;
}

std::string RuntimeEnvironmentReader::systemLine(const std::string& name, const std::optional<std::string>& kernel) {
    return kernel && !kernel->empty() ? name + ", Linux " + *kernel : name;
}

std::optional<std::string> RuntimeEnvironmentReader::kernelRelease() {
    utsname names{};
    // An empty release counts as unknown, so systemLine() adds no kernel part.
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
                                   systemLine(systemName(), kernelRelease()), architecture(),
                                   std::nullopt};
    auto version = co_await proTools.current(pool);
    environment.proTools = std::move(version);
    co_return environment;
}

} // namespace kadro
