/*
 * Turns each question or command about the open session into a conversation with Pro Tools. A
 * public method hands its body coroutine to gated(), which waits for its turn, runs the body to
 * its end and then frees the gate. The body connects, sends its commands through the shared client
 * and closes the connection. Bodies run while the gate is held, so they must talk to the client
 * and not to the public methods, which would wait for that same gate. Session info and the
 * open-session check answer failures quietly, while opening and creating a session pass them on.
 */
#include "NorviProToolsKit/Session/PTSLSessionInfoRepository.h"

#include "NorviProToolsKit/Envelope/PTSLLog.h"
#include "NorviProToolsKit/Errors/PTSLError.h"
#include "NorviProToolsKit/Errors/SessionTextError.h"
#include "NorviProToolsKit/SessionText/ProToolsSessionInfoParser.h"
#include "NorviProToolsKit/SessionText/SessionArrangementRefiner.h"

#include "KadroShared/Core/Async/SuspendWith.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <asio/co_spawn.hpp>
#include <asio/error.hpp>
#include <asio/this_coro.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <system_error>

namespace norvi::protools {

namespace {

constexpr const char* companyName = "Norvi!";
constexpr const char* applicationName = "Brelo 2";
// Compared whole with a failed command's message in isNoOpenSession(), so a change of wording here
// changes how that failure is classified.
constexpr const char* noSessionText =
    "No Pro Tools session is open. Open or create a session, then try again.";

// Rethrows the stored exception to learn its type: a PTSLError gives its own description, anything
// else goes to the general failure text.
std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const PTSLError& e) {
        return e.description();
    } catch (...) {
        return kadro::describeFailure(error);
    }
}

// Hands a coroutine's outcome to the waiter it resumes.
template <class T> auto resuming(kadro::Resumer<T> resumer) {
    // A void coroutine completes with just an exception pointer, others with a pointer and a
    // value, so the two cases need handlers of different shape. A null pointer means success; on
    // failure the value is ignored.
    if constexpr (std::is_void_v<T>) {
        return [resumer = std::move(resumer)](std::exception_ptr error) {
            error ? resumer.fail(error) : resumer.value();
        };
    } else {
        return [resumer = std::move(resumer)](std::exception_ptr error, T value) {
            error ? resumer.fail(error) : resumer.value(std::move(value));
        };
    }
}

// Runs `body` as a coroutine of its own, out of reach of the caller's cancellation, and hands on its
// outcome: a conversation that holds the gate runs to its end, and the caller waits for it.
template <class T> asio::awaitable<T> uncancellable(asio::awaitable<T> body) {
    auto executor = co_await asio::this_coro::executor;
    // An awaitable can be moved but not copied, so it is kept behind a shared pointer that the
    // lambda can hold. It is moved out when the lambda runs, which may therefore happen just once.
    auto held = std::make_shared<std::optional<asio::awaitable<T>>>(std::move(body));
    auto park = [executor, held](kadro::Resumer<T> resumer) {
        // The handler given to co_spawn has no cancellation slot bound to it, so cancelling the
        // caller does not reach the new coroutine.
        asio::co_spawn(executor, std::move(**held), resuming<T>(std::move(resumer)));
    };
    // Does nothing on cancellation, so the caller stays suspended until the body reports its
    // outcome. Resuming earlier would let gated() release the gate in the middle of a
    // conversation.
    auto keepWaiting = [](const kadro::Resumer<T>&) {};
    co_return co_await kadro::suspendWith<T>(std::move(park), std::move(keepWaiting));
}

std::system_error cancelledWait() {
    return std::system_error(asio::error::operation_aborted, "the wait for the session gate was cancelled");
}

// The three outcomes of a failed conversation that the quiet operations tell apart in their log.
enum class Failure { unreachable, noSession, other };

// Anything that is neither a connection failure nor a missing session counts as other, including
// exceptions that are not a PTSLError.
Failure classify(std::exception_ptr error) {
    if (PTSLSessionInfoRepository::isConnectionFailure(error)) return Failure::unreachable;
    if (PTSLSessionInfoRepository::isNoOpenSession(error)) return Failure::noSession;
    return Failure::other;
}

// Logs a failed quiet operation: "<what> → <answer>: ..." as the failure's kind says.
void logQuietFailure(const std::string& what, std::exception_ptr error) {
    // The level follows how ordinary the failure is: an unreachable Pro Tools is debug, a missing
    // session is info, and the rest are errors. `what` already carries the answer given, as in
    // "hasOpenSession → false".
    switch (classify(error)) {
    case Failure::unreachable:
        PTSLLog::debug(what + ": " + describe(error));
        break;
    case Failure::noSession:
        PTSLLog::info(what + ": Pro Tools is running with no session open");
        break;
    case Failure::other:
        PTSLLog::error(what + " (protocol failure, not a closed PT): " + describe(error));
        break;
    }
}

// Any depth other than 16 or 32 becomes 24-bit, so 20 and 0 both give bit24 and no value is
// refused.
PTSLBitDepth bitDepthToken(std::int64_t bits) {
    if (bits == 16) return PTSLBitDepth::bit16;
    if (bits == 32) return PTSLBitDepth::bit32Float;
    return PTSLBitDepth::bit24;
}

std::size_t clipCount(const std::vector<SessionTrackImport>& tracks) {
    std::size_t n = 0;
    for (const auto& t : tracks)
        n += t.clips.size();
    return n;
}

void logArrangementSummary(const std::vector<SessionTrackImport>& tracks) {
    std::set<long long> starts;
    double lowest = 0;
    double highest = 0;
    bool any = false;
    for (const auto& t : tracks)
        for (const auto& c : t.clips) {
            // Starts are counted as distinct in whole milliseconds: 1.0002 s and 1.0004 s both
            // round to 1000 and count once.
            starts.insert(std::llround(c.startTime * 1000));
            // The first clip sets both ends of the range. Without `any`, clips starting at 3600 s
            // and 3700 s would report a lowest start of 0.
            lowest = any ? std::min(lowest, c.startTime) : c.startTime;
            highest = any ? std::max(highest, c.startTime) : c.startTime;
            any = true;
        }
    PTSLLog::debug(
        fmt::format("sessionArrangement → {} tracks, {} clips, {} distinct starts, range {:f}…{:f}s",
                    tracks.size(), clipCount(tracks), starts.size(), lowest, highest));
}

} // namespace

PTSLSessionInfoRepository::PTSLSessionInfoRepository(std::shared_ptr<PTSLClient> client)
    : client_(std::move(client)) {}

template <class T, class... Args>
asio::awaitable<T> PTSLSessionInfoRepository::gated(asio::awaitable<T> (Self::*body)(Args...), Args... args) {
    // A false result means the wait was cancelled before the gate was entered, so there is nothing
    // to release and the body never starts.
    const bool entered = co_await gate_.acquire();
    if (!entered) throw cancelledWait();
    // The failure is stored rather than left to fly, so that the gate is released first and the
    // next caller gets its turn; then it is rethrown.
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        try {
            auto work = uncancellable((this->*body)(std::move(args)...));
            co_await std::move(work);
        } catch (...) {
            failure = std::current_exception();
        }
        gate_.release();
        if (failure) std::rethrow_exception(failure);
    } else {
        // The optional lets the result be filled inside the try without T needing a default
        // constructor. It holds a value whenever no failure was stored.
        std::optional<T> result;
        try {
            auto work = uncancellable((this->*body)(std::move(args)...));
            result = co_await std::move(work);
        } catch (...) {
            failure = std::current_exception();
        }
        gate_.release();
        if (failure) std::rethrow_exception(failure);
        co_return std::move(*result);
    }
}

asio::awaitable<void> PTSLSessionInfoRepository::connect() {
    auto work = client_->connect(companyName, applicationName);
    co_await std::move(work);
}

// ---- the operations ----

asio::awaitable<std::optional<SessionInfo>> PTSLSessionInfoRepository::currentSessionInfo() {
    // The body turns its own failures into none, which leaves the cancelled wait thrown by gated()
    // to be caught here.
    try {
        auto work = gated(&Self::currentSessionInfoBody);
        co_return co_await std::move(work);
    } catch (const std::system_error&) {
        co_return std::nullopt; // a cancelled wait for the gate
    }
}

asio::awaitable<std::optional<SessionInfo>> PTSLSessionInfoRepository::currentSessionInfoBody() {
    // C++ does not allow co_await inside a catch handler, so the exception is carried out of it
    // and the connection is closed below. The other bodies use the same pattern.
    std::exception_ptr failure;
    try {
        co_await connect();
        auto read = client_->sessionInfo();
        auto info = co_await std::move(read);
        // Closing comes before the return because the gate is released once the body ends, and the
        // next conversation begins with its own connect().
        co_await client_->close();
        PTSLLog::debug("currentSessionInfo → " + info.name + " [" + info.path.value_or("no path") + "]");
        co_return info;
    } catch (...) {
        failure = std::current_exception();
    }
    logQuietFailure("currentSessionInfo → nil", failure);
    co_await client_->close();
    co_return std::nullopt;
}

// Replaces the base version, which reads the whole session info, with a request for the name
// alone. A cancelled wait for the gate answers false.
asio::awaitable<bool> PTSLSessionInfoRepository::hasOpenSession() {
    try {
        auto work = gated(&Self::hasOpenSessionBody);
        co_return co_await std::move(work);
    } catch (const std::system_error&) {
        co_return false;
    }
}

asio::awaitable<bool> PTSLSessionInfoRepository::hasOpenSessionBody() {
    std::exception_ptr failure;
    try {
        co_await connect();
        auto read = client_->sessionName();
        const auto name = co_await std::move(read);
        co_await client_->close();
        // An empty name counts as no open session.
        co_return !name.empty();
    } catch (...) {
        failure = std::current_exception();
    }
    logQuietFailure("hasOpenSession → false", failure);
    co_await client_->close();
    co_return false;
}

// Unlike the quiet operations, this passes failures on, including operation_aborted when the wait
// for the gate is cancelled.
asio::awaitable<void> PTSLSessionInfoRepository::openSession(std::filesystem::path at) {
    auto work = gated(&Self::openSessionBody, std::move(at));
    co_await std::move(work);
}

asio::awaitable<void> PTSLSessionInfoRepository::openSessionBody(std::filesystem::path at) {
    co_await connect();
    std::optional<SessionInfo> open;
    // This read just serves the shortcut below. Its failure is dropped so that the open command is
    // still sent, and that command reports any real problem.
    try {
        auto read = client_->sessionInfo();
        open = co_await std::move(read);
    } catch (...) {
        // An unreadable open session counts as none.
    }
    // When the wanted session is already open, the conversation ends without an open command. The
    // comparison works on the path text alone: "/S/./Mix.ptx" equals "/S/Mix.ptx", but a symbolic
    // link to the same file does not.
    if (open && open->path &&
        std::filesystem::path(*open->path).lexically_normal() == at.lexically_normal()) {
        co_await client_->close();
        co_return;
    }
    std::exception_ptr failure;
    try {
        auto send = client_->openSession(at.string());
        co_await std::move(send);
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after success and after a refused open alike, so the connection is closed before the
    // caller sees the failure.
    co_await client_->close();
    if (failure) std::rethrow_exception(failure);
}

asio::awaitable<void>
PTSLSessionInfoRepository::createSession(std::string named, std::filesystem::path in, std::int64_t sampleRate,
                                         std::int64_t bitDepth,
                                         std::optional<PTSLSessionTemplate> fromTemplate) {
    // Strings, path and template are moved into the coroutine by value, so they stay alive while
    // the call waits at the gate.
    auto work = gated(&Self::createSessionBody, std::move(named), std::move(in), sampleRate, bitDepth,
                      std::move(fromTemplate));
    co_await std::move(work);
}

asio::awaitable<void>
PTSLSessionInfoRepository::createSessionBody(std::string named, std::filesystem::path in,
                                             std::int64_t sampleRate, std::int64_t bitDepth,
                                             std::optional<PTSLSessionTemplate> fromTemplate) {
    co_await connect();
    std::exception_ptr failure;
    try {
        auto send = client_->createSession(std::move(named), in.string(), sampleRateToken(sampleRate),
                                           bitDepthToken(bitDepth), std::move(fromTemplate));
        co_await std::move(send);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await client_->close();
    if (failure) std::rethrow_exception(failure);
}

asio::awaitable<std::vector<SessionTrackImport>> PTSLSessionInfoRepository::sessionArrangement() {
    auto work = gated(&Self::sessionArrangementBody);
    co_return co_await std::move(work);
}

// Joins two sources: the text export gives the tracks and clips, and the clip list adds source
// offsets and lengths. Session info is read first because the clip list needs its sample rate and
// the parser needs the audio folder derived from its path.
asio::awaitable<std::vector<SessionTrackImport>> PTSLSessionInfoRepository::sessionArrangementBody() {
    std::exception_ptr failure;
    try {
        co_await connect();
        auto readInfo = client_->sessionInfo();
        const auto info = co_await std::move(readInfo);
        auto readText = client_->exportSessionInfoAsText();
        const auto text = co_await std::move(readText);
        std::vector<PTSLClip> clipList;
        // The clip list has a try of its own because the arrangement is usable without it. On
        // failure the list stays empty and the refiner gets just the parsed text.
        try {
            auto readClips = client_->clipList(static_cast<double>(info.sampleRate));
            clipList = co_await std::move(readClips);
        } catch (...) {
            PTSLLog::error("sessionArrangement: clip list read FAILED (" +
                           describe(std::current_exception()) + ") — clips load without source offsets");
        }
        // The rest works on data already read, so the connection is closed before the parsing
        // starts.
        co_await client_->close();
        if (!info.path) co_return std::vector<SessionTrackImport>{};

        const auto parsed = ProToolsSessionInfoParser::parse(text, audioFolder(*info.path));
        PTSLLog::info(fmt::format("sessionArrangement: parsed {} tracks, {} clips total", parsed.size(),
                                  clipCount(parsed)));
        auto refined = SessionArrangementRefiner::refine(parsed, clipList);
        std::size_t withOffset = 0;
        std::size_t withLength = 0;
        for (const auto& t : refined)
            for (const auto& c : t.clips) {
                // Adds the comparison as 0 or 1, so this counts clips whose source start lies past
                // zero. A clip that starts at the very beginning of its file is not counted.
                withOffset += c.sourceStart > 0;
                withLength += c.duration.has_value();
            }
        PTSLLog::info(
            fmt::format("sessionArrangement: clip list {} entries → {} clip(s) with a source offset, {} "
                        "with a length",
                        clipList.size(), withOffset, withLength));
        // AAF media makes the whole call fail, but just when there are tracks to return.
        // sessionAudioFiles() catches this failure and goes on to its other sources.
        if (!refined.empty() && ProToolsSessionInfoParser::referencesAAFMedia(text)) {
            PTSLLog::error(
                fmt::format("sessionArrangement: {} tracks, {} clips, .aaf media referenced → AAF not "
                            "supported",
                            refined.size(), clipCount(refined)));
            throw SessionTextError(SessionTextError::Kind::aafMediaNotSupported);
        }
        logArrangementSummary(refined);
        co_return refined;
    } catch (...) {
        failure = std::current_exception();
    }
    co_await client_->close();
    // An unreachable Pro Tools gives an empty arrangement. The two other kinds are logged and then
    // rethrown after the switch, so callers can tell a missing session from an empty one.
    switch (classify(failure)) {
    case Failure::unreachable:
        PTSLLog::debug("sessionArrangement → []: " + describe(failure));
        co_return std::vector<SessionTrackImport>{};
    case Failure::noSession:
        PTSLLog::info("sessionArrangement failed: Pro Tools is running with no session open");
        break;
    case Failure::other:
        PTSLLog::error("sessionArrangement failed (protocol failure, not a closed PT): " + describe(failure));
        break;
    }
    std::rethrow_exception(failure);
}

// Takes a turn at the gate for the body, which lives beside sessionAudioFiles(), its caller.
// Failures are passed on to it.
asio::awaitable<std::vector<std::filesystem::path>> PTSLSessionInfoRepository::referencedAudioFiles() {
    auto work = gated(&Self::referencedAudioFilesBody);
    co_return co_await std::move(work);
}

// ---- classification ----

bool PTSLSessionInfoRepository::isConnectionFailure(std::exception_ptr error) {
    // Rethrows to look at the type. An exception that is not a PTSLError gives false, even if it
    // comes from the network layer.
    try {
        std::rethrow_exception(error);
    } catch (const PTSLError& e) {
        using K = PTSLError::Kind;
        return e.kind() == K::connectionFailed || e.kind() == K::timeout || e.kind() == K::notConnected;
    } catch (...) {
        return false;
    }
}

bool PTSLSessionInfoRepository::isNoOpenSession(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const PTSLError& e) {
        // A missing session shows up in two ways: as a kind of its own, or as a failed command
        // whose message is exactly noSessionText.
        return e.kind() == PTSLError::Kind::noOpenSession ||
               (e.kind() == PTSLError::Kind::commandFailed && e.message() == noSessionText);
    } catch (...) {
        return false;
    }
}

std::filesystem::path PTSLSessionInfoRepository::audioFolder(const std::filesystem::path& sessionPath) {
    // Lower-casing makes "Mix.PTX" count as a session file. "/S/Mix.ptx" gives "/S/Audio Files",
    // while "/S/Mix" is taken as a folder and gives "/S/Mix/Audio Files".
    const auto extension = kadro::UnicodeText::lowerCased(sessionPath.extension().string());
    const auto folder = extension == ".ptx" ? sessionPath.parent_path() : sessionPath;
    return folder / "Audio Files";
}

} // namespace norvi::protools
