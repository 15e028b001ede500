/*
 * Sets an environment variable for the embedded browser when the effective user is root and the
 * environment has no such setting yet.
 */
#include "Kadro2PanelUI/Components/WebEngineSandbox.h"

#include "KadroShared/Core/Utils/Log.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

namespace kadro {

bool WebEngineSandbox::needsSwitch(unsigned uid, const std::string& disableSandbox, const std::string& chromiumFlags) {
    // Any non-empty value counts as a setting, even "0".
    return uid == 0 && disableSandbox.empty() && chromiumFlags.find("--no-sandbox") == std::string::npos;
}

void WebEngineSandbox::prepare() {
    // The static's initialiser runs once, so later calls skip the check and the log line.
    static const bool done = [] {
        if (needsSwitch(::geteuid(), qgetenv("QTWEBENGINE_DISABLE_SANDBOX").toStdString(),
                        qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").toStdString())) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
            Log::general().notice("[Web] Running as root: the embedded browser starts without its sandbox "
                                  "(QTWEBENGINE_DISABLE_SANDBOX=1)");
        }
        return true;
    }();
    (void)done;
}

} // namespace kadro
