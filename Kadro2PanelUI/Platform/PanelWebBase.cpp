/*
 * Chooses the web service's base address from an environment override or the built-in default, and
 * builds addresses under it. An override must pass the loopback check before it is used.
 */
#include "Kadro2PanelUI/Platform/PanelWebBase.h"

#include "KadroShared/Core/Utils/Log.h"

#include <QHostAddress>

#include <cstdlib>

namespace kadro {

namespace {

bool isLoopbackOverride(const QUrl& url) {
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || !url.userInfo().isEmpty())
        return false;
    const QString host = url.host();
    // Matched by name because QHostAddress parses only numeric addresses; other host names give a
    // null address and are refused, without a DNS lookup.
    if (host == "localhost") return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QUrl PanelWebBase::address() {
    const char* value = std::getenv(overrideVariable);
    return resolve(value ? std::optional<std::string>(value) : std::nullopt);
}

QUrl PanelWebBase::resolve(const std::optional<std::string>& override) {
    if (override) {
        const QUrl url(QString::fromStdString(*override), QUrl::StrictMode);
        // A bare "/" path is removed so that appending "/a" gives "/a" and not "//a".
        if (isLoopbackOverride(url)) return url.path() == "/" ? url.adjusted(QUrl::RemovePath) : url;
        Log::general().error("[Web] KADRO_WEB_BASE_URL is not a loopback http address and is ignored");
    }
    return QUrl(defaultAddress);
}

QUrl PanelWebBase::appending(const QUrl& base, const QString& path) {
    QUrl url = base;
    url.setPath(base.path() + path);
    return url;
}

} // namespace kadro
