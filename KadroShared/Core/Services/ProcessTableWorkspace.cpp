#include "KadroShared/Core/Services/ProcessTableWorkspace.h"

#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Config/AppBundle.h"

#include <algorithm>
#include <charconv>

namespace kadro {

namespace fs = std::filesystem;

ProcessTableWorkspace::ProcessTableWorkspace(fs::path processRoot, Executor pool)
    : processRoot_(std::move(processRoot)), pool_(pool ? std::move(pool) : WorkerPool::shared()) {}

asio::awaitable<std::vector<RunningApplication>>
ProcessTableWorkspace::runningApplications(std::string bundleIdentifier) {
    auto scanning = runOn(pool_, [this, bundleIdentifier] { return applicationsOf(bundleIdentifier); });
    co_return co_await std::move(scanning);
}

asio::awaitable<std::optional<fs::path>> ProcessTableWorkspace::bundleURL(std::int32_t processIdentifier) {
    auto finding = runOn(pool_, [this, processIdentifier] { return bundleOfProcess(processIdentifier); });
    co_return co_await std::move(finding);
}

asio::awaitable<std::optional<BundleInfo>> ProcessTableWorkspace::bundleInfo(fs::path url) {
    auto reading = runOn(pool_, [url] { return infoOf(url); });
    co_return co_await std::move(reading);
}

std::vector<RunningApplication> ProcessTableWorkspace::applicationsOf(const std::string& bundleIdentifier) const {
    std::vector<RunningApplication> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(processRoot_, ec)) {
        const std::string name = entry.path().filename().string();
        std::int32_t pid = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (error != std::errc() || end != name.data() + name.size()) continue;
        const auto bundle = bundleOfProcess(pid);
        if (bundle && AppBundle::ofApplication(*bundle).bundleIdentifier() == bundleIdentifier)
            out.push_back({bundleIdentifier, pid});
    }
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.processIdentifier < b.processIdentifier; });
    return out;
}

std::optional<fs::path> ProcessTableWorkspace::bundleOfProcess(std::int32_t processIdentifier) const {
    std::error_code ec;
    const fs::path executable =
        fs::read_symlink(processRoot_ / std::to_string(processIdentifier) / "exe", ec);
    if (ec) return std::nullopt;
    return AppBundle::enclosingApplication(executable);
}

std::optional<BundleInfo> ProcessTableWorkspace::infoOf(const fs::path& url) {
    std::error_code ec;
    if (!fs::is_directory(url, ec)) return std::nullopt;
    const AppBundle bundle = AppBundle::ofApplication(url);
    BundleInfo info{bundle.bundleIdentifier(), {}, bundle.string("CFBundleDevelopmentRegion")};
    for (const auto& entry : fs::directory_iterator(url / "Contents" / "Resources", ec)) {
        const fs::path name = entry.path().filename();
        if (name.extension() == ".lproj" && name.stem() != "Base") info.localizations.push_back(name.stem().string());
    }
    std::sort(info.localizations.begin(), info.localizations.end());
    return info;
}

} // namespace kadro
