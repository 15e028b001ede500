/*
 * Turns a template into a kept session by driving Pro Tools, and brings the user's session back
 * afterwards. materialize() hands other paths back, answers from disk while the kept session still
 * fits the template, and otherwise calls convert(). That stages a marked copy, closes the user's
 * session, creates and reads the new one, marks and caches the result, then reopens what was open.
 * Staging comes before the close so that a failed copy leaves the user's session alone. The mark
 * follows a complete read so that a half-made session is not reused.
 */
#include "KadroApp/Pipeline/Template/TemplateMaterializer.h"

#include "KadroApp/Pipeline/Template/TemplateFolderMark.h"
#include "KadroApp/Pipeline/Template/TemplateMaterialization.h"
#include "KadroApp/ProTools/TrackNameList.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Async/Uninterrupted.h"
#include "KadroShared/Core/Config/AppSupportLocation.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Core/Utils/AtomicFile.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Models/Template/TemplateTrackList.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace kadro {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Each label ends after its opening parenthesis; failureText() adds the quoted payload and the
// closing one.
const char* failureLabel(TemplateMaterializeFailure kind) {
    using C = TemplateMaterializeFailure;
    switch (kind) {
    case C::templateNotFound:
        return "templateNotFound(path: ";
    case C::stagingFailed:
        return "stagingFailed(reason: ";
    case C::couldNotCloseSession:
        return "couldNotCloseSession(reason: ";
    case C::createFailed:
        return "createFailed(reason: ";
    case C::sessionNeverOpened:
        return "sessionNeverOpened(name: ";
    case C::emptyTemplate:
        return "emptyTemplate(name: ";
    case C::sessionNotRestored:
        return "sessionNotRestored(path: ";
    case C::sessionNotReopened:
        return "sessionNotReopened(name: ";
    }
    return "";
}

bool endsWithTemplateExtension(const std::string& path) {
    // A path shorter than five bytes is compared whole and so cannot match. "Mix.PTXT" does match,
    // because the tail is lowered first.
    std::string tail = path.size() >= 5 ? path.substr(path.size() - 5) : path;
    // The unsigned char parameter matters: tolower is undefined for the negative values that bytes
    // of non-ASCII names can have as plain char.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".ptxt";
}

std::optional<TemplateMaterialization::Date> fileModificationDate(const fs::path& file) {
    std::error_code error;
    const auto time = fs::last_write_time(file, error);
    if (error) return std::nullopt;
    return TemplateFolderMark::systemTime(time);
}

// The template-session paths Pro Tools reports and ours may differ in their leading part.
bool isCreatedSession(const std::optional<ProToolsSessionIdentity>& open, const std::string& target,
                      const std::string& base) {
    if (!open) return false;
    // A reported "/Volumes/Disk/A/Mix.ptx" matches the target "/A/Mix.ptx", and the reverse holds
    // too. An empty path has to be ruled out first, because every string ends with the empty one.
    if (!open->path.empty() && (open->path.ends_with(target) || target.ends_with(open->path))) return true;
    // The name decides when the paths do not match, for instance when no path is reported.
    return !open->name.empty() && open->name == base;
}

// The open session; none when it cannot be read.
asio::awaitable<std::optional<ProToolsSessionIdentity>> currentOrNone(ProToolsSessionControlling& on) {
    std::optional<ProToolsSessionIdentity> open;
    try {
        auto asking = on.currentSession();
        open = co_await std::move(asking);
    } catch (const std::exception&) {
    }
    co_return open;
}

// Polled by waitUntilOpen(). A failed query reads as "not open yet" and does not end the wait. The
// strings come by value so that they live in the coroutine's own frame while it is suspended.
asio::awaitable<bool> createdSessionOpen(ProToolsSessionControlling& on, std::string target,
                                         std::string base) {
    const auto open = co_await currentOrNone(on);
    co_return isCreatedSession(open, target, base);
}

// Polled by reopen() in the same way, and also asked once to learn whether a reopen is needed at
// all.
asio::awaitable<bool> sessionBack(ProToolsSessionControlling& on, ProToolsSessionIdentity previous) {
    const auto open = co_await currentOrNone(on);
    co_return open && previous.isSameSession(*open);
}

std::string materializerFailureText(std::exception_ptr error) {
    return describeFailure(std::move(error));
}

// Log lines read the label and the payload; the user reads the reader's sessionNotReopened.
std::string failureText(TemplateMaterializeFailure kind, const std::string& payload) {
    if (kind == TemplateMaterializeFailure::sessionNotReopened)
        return "Your session " + payload + " could not be reopened. Open it in Pro Tools.";
    return failureLabel(kind) + Log::quoted(payload) + ")";
}

} // namespace

TemplateMaterializer::Failure::Failure(Case kind, const std::string& payload)
    : CodedError(kind, payload, failureText(kind, payload)) {}

TemplateMaterializer::TemplateMaterializer(fs::path supportRoot, fs::path sessionTemplatesRoot,
                                           ConditionWait sessionOpenWait, ConditionWait readyWait, Now now)
    : supportRoot_(std::move(supportRoot)), sessionTemplatesRoot_(std::move(sessionTemplatesRoot)),
      sessionOpenWait_(std::move(sessionOpenWait)), readyWait_(std::move(readyWait)), now_(std::move(now)) {}

TemplateMaterializer TemplateMaterializer::standard(std::shared_ptr<Clock> clock) {
    return TemplateMaterializer(AppSupportLocation::directory(),
                                userHomeFolder() / "Documents" / "Pro Tools" / "Session Templates",
                                ConditionWait{120s, 500ms, clock}, ConditionWait{30s, 500ms, clock});
}

asio::awaitable<TemplateMaterializer::Result>
TemplateMaterializer::materialize(std::string path, ProToolsSessionControlling& on) const {
    // Tested before existence, so a path without the template extension is returned without a look
    // at the disk.
    if (!endsWithTemplateExtension(path)) co_return Result{path, std::nullopt, false, std::nullopt};
    std::error_code error;
    if (!fs::exists(path, error)) throw Failure(Failure::Case::templateNotFound, path);
    const auto base = TemplateMaterialization::baseName(path);
    // The base name becomes a folder below location() and the name of the session. A file called
    // "...ptxt" has the base name "..", which would lead out of that folder.
    if (!TemplateMaterialization::isUsableBaseName(base))
        throw Failure(Failure::Case::stagingFailed,
                      "The template's name cannot name a folder: " + Log::quoted(base));
    const auto target = location() / base / (base + ".ptx");
    if (isReusable(path, base)) {
        Log::ptsl().info("[Template] Reusing " + target.string() + " (not older than the template)");
        // Reuse leaves Pro Tools alone. The names come from the cache file and may be absent; the
        // full track list is not cached, so it stays empty here.
        co_return Result{target.string(), cachedNames(base), false, std::nullopt};
    }
    auto converting = convert(path, base, on);
    co_return co_await std::move(converting);
}

bool TemplateMaterializer::isReusable(const fs::path& templateFile, const std::string& base) const {
    const auto folder = location() / base;
    // A missing session file has no date, so shouldReuse() turns it down and no separate existence
    // test is needed.
    if (!TemplateMaterialization::shouldReuse(fileModificationDate(templateFile),
                                              fileModificationDate(folder / (base + ".ptx"))))
        return false;
    const auto mark = TemplateFolderMark::read(folder);
    try {
        // The date alone is not enough. "/a/Mix.ptxt" and "/b/Mix.ptxt" share the folder "Mix",
        // and an older file may have replaced the template; the path, size and date in the mark
        // tell these apart.
        return mark && *mark == TemplateFolderMark::of(templateFile);
    } catch (const fs::filesystem_error&) {
        // The template could not be measured, for example because it has just gone; convert() then
        // meets the same problem and reports it as stagingFailed.
        return false;
    }
}

// The names are an extra: an absent or malformed cache file gives none, and the kept session is
// reused all the same.
std::optional<std::vector<std::string>> TemplateMaterializer::cachedNames(const std::string& base) const {
    try {
        std::ifstream in(location() / base / trackNameCacheName);
        if (!in) return std::nullopt;
        return nlohmann::json::parse(in).get<std::vector<std::string>>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

asio::awaitable<TemplateMaterializer::Result>
TemplateMaterializer::convert(std::string path, std::string base, ProToolsSessionControlling& on) const {
    std::optional<ProToolsSessionIdentity> previous;
    try {
        auto asking = on.currentSession();
        previous = co_await std::move(asking);
    } catch (const std::exception&) {
    }
    // openSession() needs a path, so a session without one is treated as none: it is neither
    // closed nor reopened here.
    if (previous && previous->path.empty()) previous.reset();
    Log::ptsl().info("[Template] Converting " + Log::quoted(base) +
                     " (previous session: " + (previous ? previous->path : std::string("none")) + ")");

    fs::path group;
    TemplateFolderMark::Source source;
    try {
        // Measured before the copy is made. If the template changes during the conversion, the
        // mark holds the earlier values and isReusable() finds the difference next time.
        source = TemplateFolderMark::of(path);
        group = stage(path, base, source);
    } catch (const std::exception& e) {
        // The user's session has not been touched yet, and stage() clears away its own group, so
        // there is nothing to undo.
        throw Failure(Failure::Case::stagingFailed, e.what());
    }
    if (previous) {
        // co_await is not allowed inside a catch block, so the exception is stored and dealt with
        // after it. The other stored exceptions in these coroutines follow the same pattern.
        std::exception_ptr closing;
        try {
            auto close = on.closeSession(true);
            co_await std::move(close);
        } catch (...) {
            closing = std::current_exception();
        }
        if (closing) {
            unstage(group);
            // A close cut short by a stop is no refusal, but Pro Tools may have closed the session.
            const auto state = co_await asio::this_coro::cancellation_state;
            if (isCancelled(state)) {
                // The last argument makes reopen() look first, because the interrupted close may
                // have left the session open.
                auto restoring = reopenToItsEnd(previous, on, true);
                co_await std::move(restoring);
                co_await endIfCancelled();
            }
            throw Failure(Failure::Case::couldNotCloseSession, materializerFailureText(closing));
        }
    }

    // Set by createAndRead() through a reference and read here after it has thrown. The new folder
    // has no mark at that point, so this flag is what permits its removal.
    bool folderIsOurs = false;
    Read read;
    std::exception_ptr failed;
    try {
        auto creating = createAndRead(base, group.filename().string(), on, folderIsOurs);
        read = co_await std::move(creating);
    } catch (...) {
        failed = std::current_exception();
    }
    if (failed) {
        removeMaterialized(base, folderIsOurs);
        unstage(group);
        // The result is dropped because the caller is to get the first failure; reopen() has
        // already logged a session that did not come back.
        auto reopening = reopenToItsEnd(previous, on, false);
        co_await std::move(reopening);
        std::rethrow_exception(failed);
    }

    unstage(group);
    // From here on the folder can be reused. The source is the one measured before staging, not a
    // fresh look at the template.
    mark(source, base);
    cache(read.names, base);
    auto reopening = reopenToItsEnd(previous, on, false);
    const bool back = co_await std::move(reopening);
    co_await endIfCancelled(); // a stop during the conversion ends it once the user's session is back
    // reopen() returns true when there was no earlier session, so a false result means that
    // previous holds a value.
    if (!back) throw Failure(Failure::Case::sessionNotRestored, previous->path);
    co_return Result{(location() / base / (base + ".ptx")).string(), read.names, true, read.tracks};
}

fs::path TemplateMaterializer::stage(const fs::path& templateFile, const std::string& base,
                                     const TemplateFolderMark::Source& source) const {
    // Leftovers of earlier conversions go first, before this call adds a group of its own.
    sweepOrphans();
    const auto seed =
        std::chrono::duration_cast<std::chrono::microseconds>(now_().time_since_epoch()).count();
    fs::create_directories(sessionTemplatesRoot_);
    fs::path group;
    for (std::uint32_t k = 1;; ++k) {
        // k starts at 1 and is unsigned, so it reaches 0 only by wrapping round after all
        // 4294967295 other values have been tried.
        if (k == 0)
            throw fs::filesystem_error("No free name for a staging group", sessionTemplatesRoot_,
                                       std::make_error_code(std::errc::file_exists));
        group = sessionTemplatesRoot_ / TemplateMaterialization::stagingGroupName(seed, k);
        std::error_code error;
        // A link counts as taken even when its target is missing, because the link itself is
        // examined.
        if (fs::exists(fs::symlink_status(group, error))) continue;
        // create_directory returns false when a folder of that name has appeared since the test
        // above; the loop then tries the next k, so a group made by someone else is not adopted.
        if (fs::create_directory(group)) break;
    }
    try {
        // The mark goes in before the copy, so that a group left behind by an interrupted copy can
        // still be recognised by sweepOrphans().
        TemplateFolderMark::write(group, source);
        fs::copy_file(templateFile, group / (base + ".ptxt"));
    } catch (...) {
        // Passes true because the failed step may have been the writing of the mark itself.
        TemplateFolderMark::removeIfOurs(group, sessionTemplatesRoot_, true);
        throw;
    }
    return group;
}

// The result is ignored: a group that could not be removed and still has its mark is picked up by
// a later sweepOrphans().
void TemplateMaterializer::unstage(const fs::path& group) const {
    TemplateFolderMark::removeIfOurs(group, sessionTemplatesRoot_, true);
}

void TemplateMaterializer::removeMaterialized(const std::string& base, bool madeByThisCall) const {
    TemplateFolderMark::removeIfOurs(location() / base, location(), madeByThisCall);
}

asio::awaitable<TemplateMaterializer::Read>
TemplateMaterializer::createAndRead(std::string base, std::string group, ProToolsSessionControlling& on,
                                    bool& folderIsOurs) const {
    const auto folder = location() / base;
    // Clears an earlier version, which its mark identifies. A folder without a mark stays where it
    // is and is caught by the test below, so a user's own folder is not overwritten.
    removeMaterialized(base, false);
    std::error_code error;
    fs::create_directories(location(), error);
    if (fs::exists(fs::symlink_status(folder, error)))
        throw Failure(Failure::Case::createFailed,
                      "Something not made from a template is in the way: " + folder.string());
    folderIsOurs = true; // whatever appears there now comes from this creation

    auto readying = waitUntilReady(on);
    co_await std::move(readying);
    co_await endIfCancelled(); // nothing created after a stop
    std::exception_ptr refused;
    try {
        auto creating = on.createSessionFromTemplate(base, location().string(), group, base);
        co_await std::move(creating);
    } catch (...) {
        refused = std::current_exception();
    }
    if (refused) {
        co_await endIfCancelled(); // a creation cut short by a stop is no refusal
        throw Failure(Failure::Case::createFailed, materializerFailureText(refused));
    }
    // The reads that follow name no session and ask about whichever is open, so they have to wait
    // until the new one is.
    auto opening = waitUntilOpen(base, on);
    co_await std::move(opening);
    auto reading = readAndClose(base, on);
    co_return co_await std::move(reading);
}

asio::awaitable<void> TemplateMaterializer::waitUntilOpen(std::string base,
                                                          ProToolsSessionControlling& on) const {
    const auto target = (location() / base / (base + ".ptx")).string();
    // The lambda refers to locals of this coroutine. That holds because the wait is awaited here
    // and ends before they do.
    auto waiting =
        sessionOpenWait_.until([&on, &target, &base] { return createdSessionOpen(on, target, base); });
    const bool opened = co_await std::move(waiting);
    if (!opened) co_await endIfCancelled(); // a stop is no session that never opened
    if (!opened) throw Failure(Failure::Case::sessionNeverOpened, base);
}

asio::awaitable<TemplateMaterializer::Read>
TemplateMaterializer::readAndClose(std::string base, ProToolsSessionControlling& on) const {
    Read read;
    auto naming = on.trackNames(false);
    // The names are required: an error here leaves the function, and convert() then removes the
    // new folder and reopens the user's session.
    read.names = co_await std::move(naming);
    Log::ptsl().info("[Template] " + Log::quoted(base) + " holds " + std::to_string(read.names.size()) +
                     " track(s): " + TrackNameList::quoted(read.names));
    if (read.names.empty()) {
        // A failed close is dropped so that the caller learns of the empty template and not of the
        // close.
        try {
            auto closing = on.closeSession(false);
            co_await std::move(closing);
        } catch (const std::exception&) {
        }
        throw Failure(Failure::Case::emptyTemplate, base);
    }
    try {
        auto listing = on.trackList();
        const auto tracks = co_await std::move(listing);
        // The track list is optional. When it cannot be read, tracks stays empty and the
        // conversion still succeeds with the names.
        read.tracks = TemplateTrackList::visibleTracks(tracks);
    } catch (const std::exception&) {
    }
    // An error from this close fails the whole conversion, unlike the one for an empty template.
    auto closing = on.closeSession(true);
    co_await std::move(closing);
    co_return read;
}

void TemplateMaterializer::mark(const TemplateFolderMark::Source& source, const std::string& base) const {
    const auto folder = location() / base;
    try {
        fs::create_directories(folder);
        TemplateFolderMark::write(folder, source);
    } catch (const std::exception& e) {
        Log::ptsl().error("[Template] Could not mark " + folder.string() +
                          " as made from the template: " + e.what());
    }
}

// Runs once the conversion has succeeded, so a failed write is logged and not thrown;
// cachedNames() then finds no names on reuse.
void TemplateMaterializer::cache(const std::vector<std::string>& names, const std::string& base) const {
    try {
        AtomicFile::write(location() / base / trackNameCacheName, nlohmann::json(names).dump());
    } catch (const std::exception& e) {
        Log::ptsl().error("[Template] Could not keep the track names of " + Log::quoted(base) + ": " +
                          e.what());
    }
}

asio::awaitable<bool> TemplateMaterializer::reopen(std::optional<ProToolsSessionIdentity> previous,
                                                   ProToolsSessionControlling& on, bool unlessOpen) const {
    // Having nothing to reopen counts as success, so convert() does not report a session that was
    // not restored.
    if (!previous) co_return true;
    if (unlessOpen) {
        auto checking = sessionBack(on, *previous);
        if (co_await std::move(checking)) co_return true;
    }
    auto readying = waitUntilReady(on);
    co_await std::move(readying);
    std::exception_ptr refused;
    try {
        auto opening = on.openSession(previous->path);
        co_await std::move(opening);
    } catch (...) {
        refused = std::current_exception();
    }
    if (refused) {
        Log::ptsl().error("[Template] Could not reopen " + previous->path + ": " +
                          materializerFailureText(refused));
        co_return false;
    }
    // openSession() returning is not taken as proof; the session must also be reported as the open
    // one before the time runs out.
    auto waiting = sessionOpenWait_.until([&on, &previous] { return sessionBack(on, *previous); });
    const bool back = co_await std::move(waiting);
    if (!back) Log::ptsl().error("[Template] " + previous->path + " did not come back after the conversion");
    co_return back;
}

asio::awaitable<bool> TemplateMaterializer::reopenToItsEnd(std::optional<ProToolsSessionIdentity> previous,
                                                           ProToolsSessionControlling& on,
                                                           bool unlessOpen) const {
    auto reopening = uninterrupted(reopen(previous, on, unlessOpen));
    const bool back = co_await std::move(reopening);
    // The stop is kept away from reopen() but still shows in this coroutine's own state. It is
    // only logged here; convert() acts on it afterwards.
    const auto state = co_await asio::this_coro::cancellation_state;
    if (previous && isCancelled(state))
        Log::ptsl().info("[Template] Stopped during the conversion; " + previous->path +
                         (back ? " is open again" : " is not open again"));
    co_return back;
}

asio::awaitable<void> TemplateMaterializer::waitUntilReady(ProToolsSessionControlling& on) const {
    auto waiting = readyWait_.until([&on] { return on.isReady(); });
    // The outcome of the wait is dropped, so running out of time is no failure here. The caller
    // goes on, and its next request to Pro Tools succeeds or fails by itself.
    co_await std::move(waiting);
}

void TemplateMaterializer::sweepOrphans() const {
    std::error_code error;
    // When the folder is missing or cannot be listed, error is set and the loop does not start.
    fs::directory_iterator it(sessionTemplatesRoot_, error);
    const auto now = now_();
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const auto name = it->path().filename().string();
        if (name.starts_with(".") || !name.starts_with(TemplateMaterialization::stagingPrefix)) continue;
        if (!TemplateFolderMark::read(it->path())) continue; // also skips links and files
        const auto changed = fileModificationDate(it->path());
        // A group changed within the last hour may belong to a conversion still under way. One
        // exactly 3600 s old stays; an older one goes.
        if (!changed || now - *changed <= 3600s) continue;
        // Passes false, so the mark is checked once more at the moment of removal.
        TemplateFolderMark::removeIfOurs(it->path(), sessionTemplatesRoot_, false);
        Log::ptsl().info("[Template] Swept the leftover group " + name);
    }
}

} // namespace kadro
