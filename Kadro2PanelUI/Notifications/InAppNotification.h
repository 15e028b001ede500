#pragma once
// One announcement of the maker's web service, and the rules that turn its two JSON bodies into records.
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace kadro {

struct InAppNotification {
    enum class Delivery { bell, popup };
    enum class CustomFormat { html, markdown };

    struct Standard {
        QString title; // trimmed; empty only when the body is not
        QString body;
        std::optional<QString> callToActionTitle; // present exactly when the address is
        std::optional<QUrl> callToActionURL;

        bool hasCallToAction() const { return callToActionTitle && callToActionURL; }
        friend bool operator==(const Standard&, const Standard&) = default;
    };

    struct Custom {
        CustomFormat format = CustomFormat::html;
        QString source;      // as received, never blank
        double width = 480;  // 320...640
        double height = 360; // 200...600
        std::optional<QUrl> clickURL;
        std::optional<QString> title;   // trimmed, absent rather than empty
        std::optional<QString> summary; // from the record's "body"
        friend bool operator==(const Custom&, const Custom&) = default;
    };

    using Content = std::variant<Standard, Custom>;

    std::int64_t id = 0;
    Delivery delivery = Delivery::bell;
    Content content;

    const Standard* standard() const { return std::get_if<Standard>(&content); }
    const Custom* custom() const { return std::get_if<Custom>(&content); }

    friend bool operator==(const InAppNotification&, const InAppNotification&) = default;

    // The latest endpoint's body: the notification, or none (null, or a record the rules reject).
    // Throws DecodingError when the body is not the contract.
    static std::optional<InAppNotification> latest(std::string_view body);
    // The list endpoint's body: the accepted records, highest id first (stable). Elements that do not
    // decode are skipped; throws DecodingError when the body itself is not the contract.
    static std::vector<InAppNotification> recent(std::string_view body);
};

} // namespace kadro
