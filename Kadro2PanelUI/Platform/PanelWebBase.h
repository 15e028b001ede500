#pragma once
// The base address of the maker's web service: an https address fixed in the build. Tests point it at a
// loopback server with KADRO_WEB_BASE_URL, which is honoured only for a loopback host.
#include <QUrl>

#include <optional>
#include <string>

namespace kadro {

class PanelWebBase {
public:
    static constexpr const char* overrideVariable = "KADRO_WEB_BASE_URL";
    static constexpr const char* defaultAddress = "https://kadro.app";

    // The address in force: the environment's override when it is usable, else the default. Read
    // afresh on each call.
    static QUrl address();

    // `override` when it is an http or https address of 127.0.0.1, ::1 or localhost without user
    // information, else the default; an unusable override is logged (one line) and ignored.
    static QUrl resolve(const std::optional<std::string>& override);

    // `path` (starting with "/") under `base`.
    static QUrl appending(const QUrl& base, const QString& path);
};

} // namespace kadro
