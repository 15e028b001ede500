/*
 * Looks a key up in the process environment, then in a property list loaded from disk, and ends
 * the process when a required key has no value. require gathers both sources and resolve chooses
 * between them. The parsed file is kept in a static shared by later calls, so an edit to it takes
 * effect after a restart.
 */
#include "KadroShared/Core/Config/AppConfig.h"

#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Core/Config/BundledTools.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Core/Utils/LogRedaction.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kadro {

namespace fs = std::filesystem;

namespace {
constexpr std::uintmax_t kMaxSecretsFileBytes = 1 << 20;

std::optional<std::string> nonEmpty(std::string_view key, const AppConfig::Values& values) {
    auto it = values.find(key);
    if (it == values.end() || it->second.empty()) return std::nullopt;
    return it->second;
}
} // namespace

std::optional<std::string> AppConfig::resolve(std::string_view key, const Values& environment,
                                              const Values& bundled) {
    // An empty environment value falls through: "" in the environment with "abc" in the file gives
    // "abc".
    if (auto value = nonEmpty(key, environment)) return value;
    return nonEmpty(key, bundled);
}

std::string AppConfig::require(std::string_view key) {
    Values environment;
    const std::string name(key);
    // An unset variable gives null, which must not reach the string constructor, so nothing is
    // entered for it.
    if (const char* value = std::getenv(name.c_str())) environment.emplace(name, value);
    if (auto value = resolve(key, environment, bundledSecrets())) {
        // Registered before the value is handed out, so the caller has no chance to log it
        // unmasked.
        if (LogRedaction::isSecretKeyName(key)) LogRedaction::addSecret(*value);
        return *value;
    }
    std::fprintf(stderr, "Missing required secret '%s'. Set it in the environment or in Kadro2/Secrets.plist.\n",
                 name.c_str());
    std::fflush(stderr);
    std::exit(EXIT_FAILURE);
}

const AppConfig::Values& AppConfig::bundledSecrets() {
    static const Values secrets = [] {
        std::error_code ec;
        // The first regular file decides. If it yields no entries, the later location is not
        // tried.
        for (const auto& file : secretsLocations())
            if (fs::is_regular_file(file, ec)) return readSecrets(file);
        return Values{};
    }();
    return secrets;
}

std::vector<fs::path> AppConfig::secretsLocations() {
    const fs::path program = programDirectory();
    if (program.empty()) return {};
    return {program / "Secrets.plist", BundledTools::beside(program).resourcesDirectory / "Secrets.plist"};
}

AppConfig::Values AppConfig::readSecrets(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // Checked before reading, which bounds the memory used. A file of exactly 1,048,576 bytes is
    // still read.
    if (ec || size > kMaxSecretsFileBytes) return {};
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // A file that failed to open has the fail bit set without end-of-file.
    if (!in && !in.eof()) return {};
    Json root;
    try {
        root = plist::fromData(bytes);
    } catch (const DecodingError&) {
        return {};
    }
    Values values;
    if (!root.is_object()) return values;
    for (const auto& [key, value] : root.items())
        if (value.is_string()) values.emplace(key, value.get<std::string>());
    return values;
}

} // namespace kadro
