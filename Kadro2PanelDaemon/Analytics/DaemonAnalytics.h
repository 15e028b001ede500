#pragma once
// The daemon's use of analytics: start from its configuration, "app_launched" when a panel reports
// that it opened, and one "onboarding_blocked" per user-defaults store while the accessibility
// permission is missing.
#include "NorviAnalyticsKit/Analytics.h"

#include "KadroShared/Core/Coding/Date.h"
#include "KadroShared/Core/Config/AppBundle.h"
#include "KadroShared/Core/Config/AppConfig.h"
#include "KadroShared/Core/Managers/UserDefaults.h"
#include "KadroShared/Models/Panel/PanelAnalyticsRequest.h"

#include <string>
#include <string_view>

namespace kadro {

class DaemonAnalytics {
public:
    static constexpr std::string_view apiKeyName = "POSTHOG_API_KEY";
    static constexpr std::string_view hostName = "POSTHOG_HOST";
    static constexpr std::string_view accessibilityDeniedReportedKey =
        "panel.analytics.accessibilityDeniedReported";

    // `defaults` holds the launch history; `osVersion` has three numbers.
    DaemonAnalytics(norvi::analytics::Analytics& analytics, UserDefaults& defaults, const AppBundle& bundle,
                    std::string osVersion);

    // Over the process's analytics, standard user defaults and main bundle.
    static DaemonAnalytics& shared();

    // The key and host from the process environment, else from Secrets.plist.
    void start();
    void start(const AppConfig::Values& environment, const AppConfig::Values& bundled);
    void handle(PanelAnalyticsRequest request, Date now = Date::now());
    // Delivers what is queued (within a short deadline) and records nothing more.
    void stop();
    void accessibilityDenied(UserDefaults& defaults);

    // "product", "surface", "app_version", "os_version".
    std::map<std::string, std::string> superProperties() const;

private:
    norvi::analytics::Analytics& analytics_;
    UserDefaults& defaults_;
    const AppBundle& bundle_;
    std::string osVersion_;
};

} // namespace kadro
