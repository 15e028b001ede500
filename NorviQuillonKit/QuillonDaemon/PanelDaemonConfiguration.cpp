/*
 * Builds the configuration and ends the process, with a message naming the field, when one of the
 * three limits passed in is below 1.
 */
#include "NorviQuillonKit/QuillonDaemon/PanelDaemonConfiguration.h"

#include <cstdio>
#include <cstdlib>

namespace quillon {

namespace {
// Hands the value back so that the check can sit in the initializer list. 1 passes, 0 and negative
// values abort; unlike an assert, this also holds in builds that define NDEBUG.
std::int64_t atLeastOne(std::int64_t value, const char* name) {
    if (value >= 1) return value;
    std::fprintf(stderr, "PanelDaemonConfiguration: %s must be at least 1\n", name);
    std::abort();
}
} // namespace

PanelDaemonConfiguration::PanelDaemonConfiguration(PanelCapabilities capabilities,
                                                   std::int64_t maximumInFlightRequests,
                                                   std::int64_t maximumQueuedBytes, std::string daemonBuild,
                                                   std::int64_t maximumConnections)
    : capabilities(capabilities),
      maximumInFlightRequests(atLeastOne(maximumInFlightRequests, "maximumInFlightRequests")),
      maximumQueuedBytes(atLeastOne(maximumQueuedBytes, "maximumQueuedBytes")),
      daemonBuild(std::move(daemonBuild)),
      maximumConnections(atLeastOne(maximumConnections, "maximumConnections")) {}

} // namespace quillon
