#pragma once
// The operations with which a template session's tracks are read: open a session, wait until Pro Tools
// is ready, materialise a template into a cached session.
#include "KadroApp/Pipeline/Template/TemplateMaterializer.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"


#include <asio/awaitable.hpp>

#include <filesystem>
#include <functional>
#include <string>

namespace kadro {

struct TemplateTrackReader {
    // Its failure is TemplateMaterializer::Failure: sessionNotReopened when the user's session could
    // not be reopened after the template was read.
    ProToolsSessionControlling* session = nullptr;
    std::function<asio::awaitable<void>(std::filesystem::path)> open;
    std::function<asio::awaitable<void>()> ensureReady;
    std::function<asio::awaitable<TemplateMaterializer::Result>(std::string)> materialize;
};

} // namespace kadro
