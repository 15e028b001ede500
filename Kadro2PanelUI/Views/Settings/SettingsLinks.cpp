/*
 * Checks that a link is a complete URL before handing it to the desktop, and logs it otherwise.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsLinks.h"

#include "Kadro2PanelUI/Platform/DesktopHandOff.h"
#include "KadroShared/Core/Utils/Log.h"

#include <QUrl>

namespace kadro {

void SettingsLinks::open(const std::string& link) {
    const QUrl url(QString::fromStdString(link), QUrl::StrictMode);
    // A bare word such as "manual" parses as a valid relative URL, so the scheme has to be checked
    // separately.
    if (link.empty() || !url.isValid() || url.scheme().isEmpty()) {
        Log::general().error("Settings link is not a URL: " + link);
        return;
    }
    DesktopHandOff::open(url);
}

} // namespace kadro
