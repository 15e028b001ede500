#pragma once
// The daemon's own version, the operating system, the processor architecture and the Pro Tools
// version, for the head of the log file and the analytics super properties.
#include "NorviProToolsKit/LiveSession/ProToolsVersionReader.h"

#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Config/AppBundle.h"
#include "KadroShared/Models/Diagnostics/RuntimeEnvironment.h"

#include <asio/awaitable.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace kadro {

struct RuntimeEnvironmentReader {
    RuntimeEnvironmentReader() = delete;

    struct SystemVersion {
        int major = 0;
        int minor = 0;
        int patch = 0;
        bool operator==(const SystemVersion&) const = default;
    };

    static constexpr const char* osReleaseFile = "/etc/os-release";

    // VERSION_ID of an os-release file, missing numbers as 0 (no file or no number: 0.0.0).
    static SystemVersion systemVersion(const std::filesystem::path& osRelease = osReleaseFile);
    // Always three numbers: "12.0.0".
    static std::string osVersion(const SystemVersion& version);
    // The system's name as an os-release file gives it: PRETTY_NAME, else NAME and VERSION_ID, else "Linux".
    static std::string systemName(const std::filesystem::path& osRelease = osReleaseFile);
    // The name, then ", Linux <kernel>" when the kernel release is known.
    static std::string systemLine(const std::string& name, const std::optional<std::string>& kernel);
    // The kernel release, which stands as the system's build.
    static std::optional<std::string> kernelRelease();
    // The machine name the kernel reports ("x86_64", "aarch64").
    static std::string architecture();

    // "CFBundleShortVersionString" and "CFBundleVersion" of `bundle`, "unknown" when absent; the Pro
    // Tools version is read on `pool`.
    static asio::awaitable<RuntimeEnvironment>
    current(const AppBundle& bundle, const norvi::protools::ProToolsVersionReader& proTools, Executor pool);
};

} // namespace kadro
