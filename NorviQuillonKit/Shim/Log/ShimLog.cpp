#include "NorviQuillonKit/Shim/Log/ShimLog.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace kadro::shim {

namespace {
// A channel registered elsewhere in the process (by a test, say) is taken as it is.
spdlog::logger& channel(const char* name) {
    if (auto existing = spdlog::get(name)) return *existing;
    try {
        return *spdlog::stderr_color_mt(name);
    } catch (const spdlog::spdlog_ex&) {
        return *spdlog::get(name);  // registered by another thread meanwhile
    }
}
}  // namespace

spdlog::logger& guiLog() {
    static spdlog::logger& log = channel("gui");
    return log;
}
spdlog::logger& bridgeLog() {
    static spdlog::logger& log = channel("bridge");
    return log;
}
spdlog::logger& taskAgentLog() {
    static spdlog::logger& log = channel("taskagent");
    return log;
}

}  // namespace kadro::shim
