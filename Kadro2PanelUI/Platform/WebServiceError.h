#pragma once
// Why a fetch from the maker's web service gave nothing: the notification and update fetchers' outcome.
#include <string>

namespace kadro {

struct WebServiceError {
    // refused: an HTTP answer other than 200; malformed: 200 with a body that is not the contract;
    // unreachable: no usable HTTP answer (no address, transfer failure, time-out, cancellation).
    enum class Kind { refused, malformed, unreachable };

    Kind kind = Kind::unreachable;
    long status = 0; // for refused only

    static WebServiceError refused(long status) { return {Kind::refused, status}; }
    static WebServiceError malformed() { return {Kind::malformed, 0}; }
    static WebServiceError unreachable() { return {Kind::unreachable, 0}; }

    // As log lines print it: "refused(status: 404)", "malformed", "unreachable".
    std::string description() const {
        switch (kind) {
        case Kind::refused:
            return "refused(status: " + std::to_string(status) + ")";
        case Kind::malformed:
            return "malformed";
        case Kind::unreachable:
            break;
        }
        return "unreachable";
    }

    friend bool operator==(const WebServiceError&, const WebServiceError&) = default;
};

} // namespace kadro
