/*
 * Passes addresses and folders to the desktop's URL opener, with a scheme check on addresses.
 */
#include "Kadro2PanelUI/Platform/DesktopHandOff.h"

#include "KadroShared/Core/Utils/Log.h"

#include <QDesktopServices>

namespace kadro {

bool DesktopHandOff::isAllowed(const QUrl& address) {
    // QUrl lowercases the scheme, so "HTTPS" passes too.
    return address.isValid() && (address.scheme() == "https" || address.scheme() == "mailto");
}

bool DesktopHandOff::open(const QUrl& address) {
    if (!isAllowed(address)) {
        // Logs only the scheme, which keeps the address itself out of the log.
        Log::general().error("[Desktop] Refused to open an address with the scheme \"" +
                             address.scheme().toStdString() + "\"");
        return false;
    }
    return QDesktopServices::openUrl(address);
}

bool DesktopHandOff::reveal(const std::filesystem::path& file) {
    const auto folder = file.parent_path();
    // Goes straight to the opener, since isAllowed() would refuse a file URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

} // namespace kadro
