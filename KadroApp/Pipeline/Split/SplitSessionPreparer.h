#pragma once
// Makes sure the session a split output lands in is the one open in Pro Tools, and returns it.
#include "KadroApp/ProTools/ProToolsSessionControlling.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"

#include "KadroShared/Core/Async/ConditionWait.h"
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"
#include "KadroShared/Models/Splitter/SplitOutput.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace kadro {

struct SplitSessionPreparer {
    // Its failures: ProToolsSessionError's split cases (sessionNotOpened naming the session file).
    using Failure = ProToolsSessionError;

    ProToolsSessionControlling& session;
    // Opens a session file in Pro Tools and returns when it is open.
    std::function<asio::awaitable<void>(std::string)> openExisting;
    // Bounds the readiness wait after closing and the wait for a new session to open.
    ConditionWait openWait;
    // Makes Pro Tools ready for scripting; may be left empty.
    std::function<asio::awaitable<void>()> ensureReady;
    // The panel's: another process (the daemon) prepares a new output session and answers it. When set,
    // a new-session output goes to it whole.
    std::function<asio::awaitable<ProToolsSessionIdentity>(SplitOutput, std::int64_t sampleRate)> remotePrepare;

    // The session the output is to be imported into; `sampleRate` (Hz) serves a new session only.
    asio::awaitable<ProToolsSessionIdentity> prepare(SplitOutput output, std::int64_t sampleRate) const;

    // The new session's name: the file name trimmed of spaces and tabs, without one trailing ".ptx".
    static std::string sessionName(const std::string& filename);

private:
    asio::awaitable<void> closeOpenSession() const;
    asio::awaitable<ProToolsSessionIdentity> createSession(const SplitOutput& output, std::int64_t sampleRate) const;
    asio::awaitable<ProToolsSessionIdentity> openExistingSession(const std::string& path) const;
};

} // namespace kadro
