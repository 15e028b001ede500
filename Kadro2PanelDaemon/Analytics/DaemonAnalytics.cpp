/*
 * Reports the panel's launches and a missing accessibility permission to PostHog. Starting
 * resolves the key and host and hands them over with properties that describe this app; without
 * both it returns early. The events go through the same analytics object, while user defaults hold
 * the launch history and the flag that limits the permission event to one.
 */
#include "Kadro2PanelDaemon/Analytics/DaemonAnalytics.h"

#include "Kadro2PanelDaemon/Diagnostics/RuntimeEnvironmentReader.h"

#include "NorviAnalyticsKit/LaunchHistory.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/LogRedaction.h"
#include "KadroShared/Models/Analytics/AnalyticsEvent.h"

#include <cstdlib>

namespace kadro {

DaemonAnalytics::DaemonAnalytics(norvi::analytics::Analytics& analytics, UserDefaults& defaults,
                                 const AppBundle& bundle, std::string osVersion)
    : analytics_(analytics), defaults_(defaults), bundle_(bundle), osVersion_(std::move(osVersion)) {}

DaemonAnalytics& DaemonAnalytics::shared() {
    // Built on the first call and kept for the life of the process, so the OS version is read just
    // once.
    static DaemonAnalytics analytics(
        norvi::analytics::Analytics::shared(), UserDefaults::standard(), AppBundle::main(),
        RuntimeEnvironmentReader::osVersion(RuntimeEnvironmentReader::systemVersion()));
    return analytics;
}

void DaemonAnalytics::start() {
    AppConfig::Values environment;
    for (const auto name : {apiKeyName, hostName})
        if (const char* value = std::getenv(std::string(name).c_str())) environment.emplace(name, value);
    start(environment, AppConfig::bundledSecrets());
}

void DaemonAnalytics::start(const AppConfig::Values& environment, const AppConfig::Values& bundled) {
    const auto key = AppConfig::resolve(apiKeyName, environment, bundled);
    const auto host = AppConfig::resolve(hostName, environment, bundled);
    // Both are needed: a key without a host also ends here.
    if (!key || !host) {
        Log::general().info("[Analytics] No PostHog key in this helper: not reporting");
        return;
    }
    // The key is registered for redaction before it is handed on, so starting analytics cannot log
    // it ahead of that.
    LogRedaction::addSecret(*key);
    analytics_.start(norvi::analytics::AnalyticsConfiguration{key, host, superProperties(), false});
    analytics_.registerProperties({{"onboarding", false}});
}

std::map<std::string, std::string> DaemonAnalytics::superProperties() const {
    return {{"product", "kadro2"},
            {"surface", "panel"},
            {"app_version", bundle_.string("CFBundleShortVersionString").value_or("unknown")},
            {"os_version", osVersion_}};
}

void DaemonAnalytics::stop() {
    analytics_.stop();
}

void DaemonAnalytics::handle(PanelAnalyticsRequest request, Date now) {
    switch (request) {
    case PanelAnalyticsRequest::panelOpened: {
        // One record call supplies both properties, so the first-launch flag and the day count
        // describe the same launch.
        const auto launch = norvi::analytics::LaunchHistory::record(false, defaults_, now);
        const AnalyticsEvent event{AnalyticsEvent::AppLaunched{launch.isFirst, launch.daysSinceLast}};
        analytics_.capture("app_launched", event.properties());
        break;
    }
    }
}

void DaemonAnalytics::accessibilityDenied(UserDefaults& defaults) {
    // The flag is in the store passed in, not in defaults_, and is set before the capture, so a
    // later call with that store returns here.
    if (defaults.boolean(accessibilityDeniedReportedKey)) return;
    defaults.set(accessibilityDeniedReportedKey, Json(true));
    const AnalyticsEvent event{
        AnalyticsEvent::OnboardingBlocked{AnalyticsEvent::BlockReason::accessibilityDenied}};
    analytics_.capture("onboarding_blocked", event.properties());
}

} // namespace kadro
