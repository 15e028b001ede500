#pragma once
// Everything the automator and its drivers need of the system besides reading the accessibility tree:
// the Pro Tools application node, its language preferences, bringing it to the front, keys, typing,
// clicks, holding back the user's own input, the standard wait and the timing of track moves.
#include "KadroApp/Automation/AXNode.h"
#include "KadroApp/Automation/KeyboardKey.h"
#include "KadroApp/Automation/ProToolsLanguageGate.h"
#include "KadroApp/Automation/ProToolsTrackReorder.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ConditionWait.h"
#include "KadroShared/Core/Protocols/InputBackend.h"
#include "KadroShared/Core/Protocols/PermissionsService.h"
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"

#include <asio/awaitable.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kadro {

struct ProToolsAXEnvironment {
    using Body = std::function<asio::awaitable<void>()>;

    // The system's parts the live environment is built over.
    struct Platform {
        std::shared_ptr<AccessibilityBackend> accessibility;
        std::shared_ptr<WorkspaceBackend> workspace;
        std::shared_ptr<InputBackend> input;
        std::shared_ptr<Clock> clock;
    };

    std::shared_ptr<PermissionsService> permissions;
    // None when Pro Tools is not running.
    std::function<asio::awaitable<std::optional<AXNode>>()> application;
    // None when they cannot be read.
    std::function<asio::awaitable<std::optional<ProToolsLanguageGate::Preferences>>()> languagePreferences;
    // True when Pro Tools is in front; never throws.
    std::function<asio::awaitable<bool>()> bringToFront;
    std::function<asio::awaitable<bool>()> isFrontmost;
    // "unknown" when nothing with an identifier is in front.
    std::function<asio::awaitable<std::string>()> frontmostBundleIdentifier;
    std::function<asio::awaitable<void>(KeyboardKey)> pressKey;
    std::function<asio::awaitable<void>()> selectAll;
    std::function<asio::awaitable<void>(std::string)> typeText;
    std::function<asio::awaitable<void>(AXPoint)> click;
    ConditionWait wait;
    std::function<asio::awaitable<void>(KeyboardKey, std::uint64_t)> pressShortcut;
    // Runs the body while the user's own keyboard and mouse input is held back.
    std::function<asio::awaitable<void>(Body)> holdUserInput;
    ProToolsTrackReorder::Timing reorderTiming;

    // The environment over the system's backends: 2 s for every accessibility call (set on the first
    // look for the application), a 3 s wait polled every 0.1 s on `platform.clock`, keys posted at the
    // system's input level.
    static ProToolsAXEnvironment live(std::shared_ptr<PermissionsService> permissions, Platform platform);
};

} // namespace kadro
