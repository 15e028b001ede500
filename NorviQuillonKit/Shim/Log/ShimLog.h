#pragma once

#include <spdlog/logger.h>

namespace kadro::shim {

// The plug-in's log channels: "gui", "bridge" and "taskagent".
spdlog::logger& guiLog();
spdlog::logger& bridgeLog();
spdlog::logger& taskAgentLog();

}  // namespace kadro::shim
