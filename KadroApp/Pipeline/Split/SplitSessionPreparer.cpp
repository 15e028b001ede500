#include "KadroApp/Pipeline/Split/SplitSessionPreparer.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/ResolvedPath.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string_view>

namespace kadro {

namespace {

// Tab and the space separators (Unicode Zs) in UTF-8; line breaks are not among them.
constexpr std::array<std::string_view, 18> kBlanks{
    "\t", " ", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
    "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000"};

std::string_view withoutBlanks(std::string_view text) {
    for (bool trimmed = true; trimmed && !text.empty();) {
        trimmed = false;
        for (auto blank : kBlanks) {
            if (text.starts_with(blank)) text.remove_prefix(blank.size()), trimmed = true;
            if (text.ends_with(blank)) text.remove_suffix(blank.size()), trimmed = true;
        }
    }
    return text;
}

bool endsWithPtx(std::string_view name) {
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".ptx";
}

bool isOpen(const std::optional<ProToolsSessionIdentity>& identity) { return identity && !identity->path.empty(); }

bool samePath(const std::string& a, const std::string& b) {
    return resolvedPath(a).string() == resolvedPath(b).string();
}

// Records in `landed` the open session when it is the expected file; an unreadable session is not it.
asio::awaitable<bool> sessionLanded(ProToolsSessionControlling& session, std::string expected,
                                    std::optional<ProToolsSessionIdentity>& landed) {
    std::optional<ProToolsSessionIdentity> open;
    try {
        open = co_await session.currentSession();
    } catch (...) {
        co_return false;
    }
    if (!open || !samePath(open->path, expected)) co_return false;
    landed = std::move(open);
    co_return true;
}

} // namespace

std::string SplitSessionPreparer::sessionName(const std::string& filename) {
    std::string_view name = withoutBlanks(filename);
    if (endsWithPtx(name)) name.remove_suffix(4);
    return std::string(name);
}

asio::awaitable<ProToolsSessionIdentity> SplitSessionPreparer::prepare(SplitOutput output,
                                                                      std::int64_t sampleRate) const {
    switch (output.target) {
    case SplitOutput::Target::currentSession: {
        auto open = co_await session.currentSession();
        if (!isOpen(open)) throw Failure::noOpenSession();
        co_return *open;
    }
    case SplitOutput::Target::newSession: {
        if (!output.folder || output.folder->empty()) throw Failure::noFolder();
        if (remotePrepare) {
            auto preparing = remotePrepare(std::move(output), sampleRate);
            co_return co_await std::move(preparing);
        }
        co_await closeOpenSession();
        co_return co_await createSession(output, sampleRate);
    }
    case SplitOutput::Target::existingSession: {
        if (!output.existingPath || output.existingPath->empty()) throw Failure::noExistingSession();
        co_await closeOpenSession();
        co_return co_await openExistingSession(*output.existingPath);
    }
    }
    throw std::logic_error("unknown split target");
}

asio::awaitable<void> SplitSessionPreparer::closeOpenSession() const {
    std::optional<ProToolsSessionIdentity> open;
    try {
        open = co_await session.currentSession();
    } catch (...) {
        if (isAbortFailure(std::current_exception())) throw;
        open.reset(); // unreadable counts as none open
    }
    if (!isOpen(open)) co_return;
    try {
        co_await session.closeSession(true);
    } catch (...) {
        if (isAbortFailure(std::current_exception())) throw; // a stop: nothing more to prepare
        Log::ptsl().error("[Split] Could not close " + open->name + ": " + describeFailure(std::current_exception()));
    }
    ConditionWait::Condition ready = [this] { return session.isReady(); };
    auto waiting = openWait.until(std::move(ready));
    if (!co_await std::move(waiting)) co_await endIfCancelled(); // nothing created after a stop
}

asio::awaitable<ProToolsSessionIdentity> SplitSessionPreparer::createSession(const SplitOutput& output,
                                                                            std::int64_t sampleRate) const {
    const auto name = sessionName(output.filename);
    const auto expected = (std::filesystem::path(*output.folder) / name / (name + ".ptx")).string();
    auto creating = session.createBlankSession(name, *output.folder, sampleRate);
    co_await std::move(creating);

    std::optional<ProToolsSessionIdentity> landed;
    ConditionWait::Condition opened = [this, &expected, &landed] {
        return sessionLanded(session, expected, landed);
    };
    auto waiting = openWait.until(std::move(opened));
    const bool found = co_await std::move(waiting);
    if (!found) co_await endIfCancelled(); // a stop is no session that failed to open
    if (!found || !landed) throw Failure::sessionNotOpened(name + ".ptx");
    co_return *landed;
}

asio::awaitable<ProToolsSessionIdentity> SplitSessionPreparer::openExistingSession(const std::string& path) const {
    auto opening = openExisting(path);
    co_await std::move(opening);
    auto open = co_await session.currentSession();
    // Another session that happens to be open is not the one asked for.
    if (!open || !samePath(open->path, path))
        throw Failure::sessionNotOpened(std::filesystem::path(path).filename().string());
    co_return *open;
}

} // namespace kadro
