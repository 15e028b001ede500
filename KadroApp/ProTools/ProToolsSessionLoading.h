#pragma once
// Bringing Pro Tools into the state a request needs, and reading the open session. Every operation
// fails with ProToolsSessionError.
#include "KadroApp/ProTools/LoadedProToolsSession.h"

#include <asio/awaitable.hpp>

#include <filesystem>
#include <functional>
#include <string>

namespace kadro {

class ProToolsSessionLoading {
public:
    // Texts for the user, called on the main executor.
    using Progress = std::function<void(const std::string& text)>;

    virtual ~ProToolsSessionLoading() = default;

    // Launches Pro Tools when it does not run and waits until it answers.
    virtual asio::awaitable<void> ensureReady(Progress progress) = 0;
    // ensureReady, then opens the session file unless it is open already, and waits until it is.
    virtual asio::awaitable<void> open(std::filesystem::path session, Progress progress) = 0;
    // The session open in Pro Tools: its text export and its clips' source ranges.
    virtual asio::awaitable<LoadedProToolsSession> read() = 0;
};

} // namespace kadro
