#include "NorviProToolsKit/LiveSession/ProToolsVersionReader.h"

#include "NorviProToolsKit/LiveSession/ProToolsAppIdentity.h"

#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Config/AppBundle.h"
#include "KadroShared/Core/Services/ProcessTableWorkspace.h"

namespace norvi::protools {

namespace {

std::optional<kadro::ProToolsVersion> versionIn(const kadro::AppBundle& bundle, kadro::ProToolsVersion::Source source) {
    auto shortVersion = bundle.string("CFBundleShortVersionString");
    if (!shortVersion) return std::nullopt;
    return kadro::ProToolsVersion{std::move(*shortVersion), bundle.string("CFBundleVersion"), source};
}

// A running application's values without surrounding white space; empty counts as none.
std::optional<std::string> trimmed(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    constexpr const char* blanks = " \t\r\n";
    const auto first = text->find_first_not_of(blanks);
    if (first == std::string::npos) return std::nullopt;
    return text->substr(first, text->find_last_not_of(blanks) - first + 1);
}

} // namespace

ProToolsVersionReader::ProToolsVersionReader(kadro::WorkspaceBackend& workspace, ProcessBundle processBundle)
    : workspace_(workspace), processBundle_(std::move(processBundle)) {
    if (!processBundle_)
        processBundle_ = [](std::int32_t pid) { return kadro::ProcessTableWorkspace().bundleOfProcess(pid); };
}

std::optional<kadro::ProToolsVersion> ProToolsVersionReader::read() const {
    if (const auto running = ProToolsAppIdentity::runningApplication(workspace_))
        if (auto version = runningVersion(running->processIdentifier)) return version;
    for (const auto candidate : ProToolsAppIdentity::bundleIdentifierCandidates)
        if (const auto url = workspace_.applicationURL(candidate)) return installedVersion(*url);
    return std::nullopt;
}

asio::awaitable<std::optional<kadro::ProToolsVersion>> ProToolsVersionReader::current(kadro::Executor pool) const {
    auto version = co_await kadro::runOn(pool, [this] { return read(); });
    co_return version;
}

std::optional<kadro::ProToolsVersion> ProToolsVersionReader::runningVersion(std::int32_t processIdentifier) const {
    const auto bundle = processBundle_(processIdentifier);
    if (!bundle) return std::nullopt;
    const kadro::AppBundle info = kadro::AppBundle::ofApplication(*bundle);
    auto shortVersion = trimmed(info.string("CFBundleShortVersionString"));
    if (!shortVersion) return std::nullopt;
    return kadro::ProToolsVersion{std::move(*shortVersion), trimmed(info.string("CFBundleVersion")),
                                  kadro::ProToolsVersion::Source::running};
}

std::optional<kadro::ProToolsVersion> ProToolsVersionReader::installedVersion(const std::filesystem::path& bundleURL) {
    return versionIn(kadro::AppBundle::ofApplication(bundleURL), kadro::ProToolsVersion::Source::installed);
}

} // namespace norvi::protools
