/*
 * Looks up the Pro Tools version in two stages: the bundle of the running process first, then the
 * first installed application the workspace can locate. The result carries its source, so callers
 * can tell the two apart. Bundle reads block and are handed to the pool, while workspace questions
 * are awaited directly. The coroutines use the reader's members, so the reader and its workspace
 * must outlive them.
 */
#include "NorviProToolsKit/LiveSession/ProToolsVersionReader.h"

#include "NorviProToolsKit/LiveSession/ProToolsAppIdentity.h"

#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Config/AppBundle.h"
#include "KadroShared/Core/Services/ProcessTableWorkspace.h"

namespace norvi::protools {

namespace {

std::optional<kadro::ProToolsVersion> versionIn(const kadro::AppBundle& bundle, kadro::ProToolsVersion::Source source) {
    auto shortVersion = bundle.string("CFBundleShortVersionString");
    // The short version is required; the build version may be absent and is passed on as none.
    if (!shortVersion) return std::nullopt;
    return kadro::ProToolsVersion{std::move(*shortVersion), bundle.string("CFBundleVersion"), source};
}

// A running application's values without surrounding white space; empty counts as none.
std::optional<std::string> trimmed(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    constexpr const char* blanks = " \t\r\n";
    const auto first = text->find_first_not_of(blanks);
    if (first == std::string::npos) return std::nullopt;
    // For " 2024.10.1\n" first is 1 and the last kept index is 9, so 9 characters remain:
    // "2024.10.1".
    return text->substr(first, text->find_last_not_of(blanks) - first + 1);
}

// The version a running application's bundle gives; blocking.
std::optional<kadro::ProToolsVersion> runningVersionIn(const std::filesystem::path& bundle) {
    const kadro::AppBundle info = kadro::AppBundle::ofApplication(bundle);
    auto shortVersion = trimmed(info.string("CFBundleShortVersionString"));
    if (!shortVersion) return std::nullopt;
    return kadro::ProToolsVersion{std::move(*shortVersion), trimmed(info.string("CFBundleVersion")),
                                  kadro::ProToolsVersion::Source::running};
}

} // namespace

ProToolsVersionReader::ProToolsVersionReader(kadro::WorkspaceBackend& workspace, ProcessBundle processBundle)
    : workspace_(workspace), processBundle_(std::move(processBundle)) {
    if (!processBundle_) {
        auto table = std::make_shared<kadro::ProcessTableWorkspace>();
        // The lambda shares ownership of the table, which keeps it alive as long as any copy of
        // the function exists; std::function also needs a copyable capture.
        processBundle_ = [table](std::int32_t pid) { return table->bundleURL(pid); };
    }
}

asio::awaitable<std::optional<kadro::ProToolsVersion>> ProToolsVersionReader::current(kadro::Executor pool) const {
    auto looking = ProToolsAppIdentity::runningApplication(workspace_);
    const auto running = co_await std::move(looking);
    if (running) {
        auto reading = runningVersion(running->processIdentifier, pool);
        auto version = co_await std::move(reading);
        // A running application whose version cannot be read does not end the search; the
        // installed one is tried next.
        if (version) co_return version;
    }
    for (const auto candidate : ProToolsAppIdentity::bundleIdentifierCandidates) {
        auto finding = workspace_.applicationURL(std::string(candidate));
        const auto url = co_await std::move(finding);
        if (!url) continue;
        // The path is copied into the task, so the read on the pool does not depend on this
        // frame's local.
        auto reading = kadro::runOn(pool, [url = *url] { return installedVersion(url); });
        // The first candidate with a location decides: if its version cannot be read, the result
        // is none and later candidates are not tried.
        co_return co_await std::move(reading);
    }
    co_return std::nullopt;
}

asio::awaitable<std::optional<kadro::ProToolsVersion>>
ProToolsVersionReader::runningVersion(std::int32_t processIdentifier, kadro::Executor pool) const {
    auto finding = processBundle_(processIdentifier);
    const auto bundle = co_await std::move(finding);
    if (!bundle) co_return std::nullopt;
    auto reading = kadro::runOn(pool, [bundle = *bundle] { return runningVersionIn(bundle); });
    co_return co_await std::move(reading);
}

std::optional<kadro::ProToolsVersion> ProToolsVersionReader::installedVersion(const std::filesystem::path& bundleURL) {
    return versionIn(kadro::AppBundle::ofApplication(bundleURL), kadro::ProToolsVersion::Source::installed);
}

} // namespace norvi::protools
