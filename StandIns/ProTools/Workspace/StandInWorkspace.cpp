/*
 * Answers questions about applications from lists behind one mutex, and turns launches and quits
 * into changes of those lists followed by a notice. The coroutines only wrap the plain methods, so
 * both give the same answers. A launch passes from the path to an installed bundle, then through
 * its starter to `run`, which adds the instance and announces it. A bundle must therefore be
 * installed before it can be launched, though `run` itself takes any identifier.
 */
#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "StandIns/ProTools/ProToolsStandIn.h"

#include <algorithm>
#include <stdexcept>

namespace standin {

using kadro::RunningApplication;
using kadro::WorkspaceNotice;

void StandInWorkspace::install(std::string bundleIdentifier, std::filesystem::path bundle, Starter starter) {
    std::lock_guard lock(mutex_);
    // Duplicates are kept: lookups by identifier answer the first entry, while `launch` takes the
    // last one with the same path.
    installed_.push_back({std::move(bundleIdentifier), std::move(bundle), std::move(starter)});
}

StandInWorkspace::Starter StandInWorkspace::serving(ProToolsStandIn& standIn, std::uint16_t port) {
    return [&standIn, port]() -> std::string {
        try {
            if (!standIn.isRunning()) standIn.start(port != 0 ? port : standIn.port());
            return {};
        } catch (const std::exception& e) {
            return e.what();
        }
    };
}

RunningApplication StandInWorkspace::run(const std::string& bundleIdentifier, bool front,
                                         std::optional<std::int32_t> processIdentifier) {
    RunningApplication app;
    {
        std::lock_guard lock(mutex_);
        // Only made-up identifiers advance the counter: the first two are 4100 and 4101, whatever
        // real ones come between.
        app = RunningApplication{bundleIdentifier, processIdentifier ? *processIdentifier : nextProcess_++};
        running_.push_back(app);
        if (front) front_ = app;
    }
    // The notice waits until the lock is gone because an observer may query the workspace, and
    // locking `mutex_` twice on one thread would deadlock.
    announce({WorkspaceNotice::Kind::launched, app});
    return app;
}

void StandInWorkspace::quit(std::int32_t processIdentifier) {
    std::optional<RunningApplication> ended;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(running_.begin(), running_.end(), [&](const RunningApplication& a) {
            return a.processIdentifier == processIdentifier;
        });
        if (it == running_.end()) return;
        ended = *it;
        running_.erase(it);
        // Nothing else moves to the front; it stays empty until a later `run` or `setFrontmost`
        // fills it.
        if (front_ && front_->processIdentifier == processIdentifier) front_.reset();
    }
    announce({WorkspaceNotice::Kind::terminated, *ended});
}

void StandInWorkspace::setFrontmost(std::optional<RunningApplication> application) {
    std::lock_guard lock(mutex_);
    front_ = std::move(application);
}

std::vector<std::filesystem::path> StandInWorkspace::launches() const {
    std::lock_guard lock(mutex_);
    return launches_;
}

std::optional<RunningApplication> StandInWorkspace::front() const {
    std::lock_guard lock(mutex_);
    return front_;
}

std::vector<RunningApplication> StandInWorkspace::instances(const std::string& bundleIdentifier) const {
    std::lock_guard lock(mutex_);
    std::vector<RunningApplication> out;
    for (const auto& a : running_)
        if (a.bundleIdentifier == bundleIdentifier) out.push_back(a);
    return out;
}

std::optional<std::filesystem::path> StandInWorkspace::installedBundle(const std::string& bundleIdentifier) const {
    std::lock_guard lock(mutex_);
    for (const auto& i : installed_)
        if (i.bundleIdentifier == bundleIdentifier) return i.bundle;
    return std::nullopt;
}

std::optional<std::filesystem::path> StandInWorkspace::bundleOfProcess(std::int32_t processIdentifier) const {
    std::lock_guard lock(mutex_);
    for (const auto& a : running_)
        if (a.processIdentifier == processIdentifier)
            for (const auto& i : installed_)
                if (i.bundleIdentifier == a.bundleIdentifier) return i.bundle;
    return std::nullopt;
}

kadro::ApplicationLaunch StandInWorkspace::launch(const std::filesystem::path& url) {
    std::optional<Installed> bundle;
    std::optional<RunningApplication> already;
    {
        std::lock_guard lock(mutex_);
        // Recorded before any check, so unknown paths, failed starts and bundles already running
        // count as launches too.
        launches_.push_back(url);
        for (const auto& i : installed_)
            if (i.bundle == url) bundle = i;
        if (bundle)
            for (const auto& a : running_)
                if (a.bundleIdentifier == bundle->bundleIdentifier) already = a;
    }
    if (!bundle) return {std::nullopt, "no application at " + url.string()};
    if (already) return {already, {}};
    // The starter runs unlocked, working on the copy made above. Its error ends the launch before
    // `run`, so a failed start leaves no instance and sends no notice.
    if (bundle->starter)
        if (auto error = bundle->starter(); !error.empty()) return {std::nullopt, error};
    return {run(bundle->bundleIdentifier, true), {}};
}

asio::awaitable<std::optional<RunningApplication>> StandInWorkspace::frontmostApplication() {
    co_return front();
}

asio::awaitable<std::vector<RunningApplication>> StandInWorkspace::runningApplications(std::string bundleIdentifier) {
    co_return instances(bundleIdentifier);
}

asio::awaitable<std::optional<std::filesystem::path>> StandInWorkspace::applicationURL(std::string bundleIdentifier) {
    co_return installedBundle(bundleIdentifier);
}

asio::awaitable<std::optional<std::filesystem::path>> StandInWorkspace::bundleURL(std::int32_t processIdentifier) {
    co_return bundleOfProcess(processIdentifier);
}

asio::awaitable<kadro::ApplicationLaunch> StandInWorkspace::openApplication(std::filesystem::path url) {
    co_return launch(url);
}

std::uint64_t StandInWorkspace::addNoticeObserver(NoticeObserver observer) {
    auto entry = std::make_shared<Observer>();
    entry->call = std::move(observer);
    std::lock_guard lock(mutex_);
    observers_.emplace(nextToken_, std::move(entry));
    // Still under the lock, so the token returned is the one just stored; the first is 1.
    return nextToken_++;
}

void StandInWorkspace::removeNoticeObserver(std::uint64_t token) {
    std::shared_ptr<Observer> entry;
    {
        std::lock_guard lock(mutex_);
        auto it = observers_.find(token);
        if (it == observers_.end()) return;
        entry = it->second;
        observers_.erase(it);
    }
    // Waits for a call in progress on another thread. The mutex is recursive so that an observer
    // can remove itself from inside its own call, and `mutex_` is already free so that a call
    // being waited for can still use the workspace.
    std::lock_guard lock(entry->mutex);
    entry->removed = true;
}

void StandInWorkspace::announce(const WorkspaceNotice& notice) {
    // Shared copies keep each entry alive if it is removed meanwhile; the `removed` flag then
    // stops its call. Observers added after this copy miss the notice.
    std::vector<std::shared_ptr<Observer>> observers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [token, observer] : observers_)
            observers.push_back(observer);
    }
    for (const auto& observer : observers) {
        std::lock_guard lock(observer->mutex);
        if (!observer->removed) observer->call(notice);
    }
}

} // namespace standin
