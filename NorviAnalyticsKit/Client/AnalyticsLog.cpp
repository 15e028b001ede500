/*
 * Builds one log channel on first use and hands it to callers.
 */
#include "NorviAnalyticsKit/Client/AnalyticsLog.h"

namespace norvi::analytics {

const kadro::LogChannel& analyticsLog() {
    static const kadro::LogChannel channel("com.norvi.NorviAnalyticsKit", "analytics");
    return channel;
}

} // namespace norvi::analytics
