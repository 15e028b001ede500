#pragma once
// The version of Pro Tools: of the running application, read from the bundle its process runs from,
// else of the installed application. Nothing is cached, logged or thrown: every failure is none.
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"
#include "KadroShared/Models/Diagnostics/ProToolsVersion.h"

#include <asio/awaitable.hpp>

#include <filesystem>
#include <functional>
#include <optional>

namespace norvi::protools {

class ProToolsVersionReader {
public:
    // Maps a process identifier to the application bundle it runs from.
    using ProcessBundle = std::function<asio::awaitable<std::optional<std::filesystem::path>>(std::int32_t)>;

    // `processBundle` defaults to the process table.
    explicit ProToolsVersionReader(kadro::WorkspaceBackend& workspace, ProcessBundle processBundle = {});

    // Asks the workspace, and reads the bundles on `pool`.
    asio::awaitable<std::optional<kadro::ProToolsVersion>> current(kadro::Executor pool) const;
    asio::awaitable<std::optional<kadro::ProToolsVersion>> runningVersion(std::int32_t processIdentifier,
                                                                          kadro::Executor pool) const;
    // Needs "CFBundleShortVersionString" as text; "CFBundleVersion" only when it is text. Blocking.
    static std::optional<kadro::ProToolsVersion> installedVersion(const std::filesystem::path& bundleURL);

private:
    kadro::WorkspaceBackend& workspace_;
    ProcessBundle processBundle_;
};

} // namespace norvi::protools
