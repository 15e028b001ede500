/*
 * Decodes the two endpoint bodies into notification records in two stages. The first copies JSON
 * fields into plain wire structs and throws on a wrong type; the second applies the content rules
 * and answers with nothing for a record it does not accept. That split lets the list decoder drop
 * a bad element while a broken body still fails as a whole. Text is trimmed and page sizes are
 * clamped on the way, so accepted records keep the ranges stated in the header.
 */
#include "Kadro2PanelUI/Notifications/InAppNotification.h"

#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Core/Coding/DecodingError.h"

#include <algorithm>
#include <limits>

namespace kadro {

namespace {

// One notification object as sent; a key of the wrong JSON type fails the whole object.
struct CustomWire {
    std::optional<std::string> format, content, clickUrl;
    std::optional<double> width, height;
};

// Optional fields stay absent here without complaint; whether one is required is decided later by
// the acceptance rules. Only `id` must be present at this stage.
struct Wire {
    std::int64_t id = 0;
    std::optional<std::string> delivery, type, title, body, ctaText, ctaUrl;
    std::optional<CustomWire> custom;
};

[[noreturn]] void reject(const std::string& key, const std::string& problem) {
    throw DecodingError(key, problem);
}

// Treats a key with a null value like a missing key. The pointer refers into `object` and is valid
// only as long as that document lives.
const Json* member(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

std::optional<std::string> text(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) reject(key, "not a string");
    return value->get<std::string>();
}

std::optional<double> number(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value) return std::nullopt;
    if (!value->is_number()) reject(key, "not a number");
    return value->get<double>();
}

CustomWire customWire(const Json& object) {
    if (!object.is_object()) reject("custom", "not an object");
    return {text(object, "format"), text(object, "content"), text(object, "clickUrl"),
            number(object, "width"), number(object, "height")};
}

Wire wire(const Json& object) {
    if (!object.is_object()) reject("", "not an object");
    const Json* id = member(object, "id");
    if (!id) reject("id", "missing");
    // Accepts integers that fit a signed 64-bit value. 9223372036854775808 parses as unsigned and
    // is one too large, so it is refused instead of wrapping to a negative id; 5.0 is a
    // floating-point number and is refused too.
    const bool fits = id->is_number_integer() &&
                      (!id->is_number_unsigned() ||
                       id->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()));
    if (!fits) reject("id", "not an integer");
    Wire out;
    out.id = id->get<std::int64_t>();
    out.delivery = text(object, "delivery");
    out.type = text(object, "type");
    out.title = text(object, "title");
    out.body = text(object, "body");
    out.ctaText = text(object, "ctaText");
    out.ctaUrl = text(object, "ctaUrl");
    // Decoded whatever the type says, so a malformed `custom` fails even a standard record.
    if (const Json* custom = member(object, "custom")) out.custom = customWire(*custom);
    return out;
}

QString trimmed(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value).trimmed() : QString();
}

std::optional<QString> nonEmpty(QString value) {
    if (value.isEmpty()) return std::nullopt;
    return value;
}

// A missing, blank or invalid address becomes none instead of an error, so a bad link costs the
// record its link but not its acceptance.
std::optional<QUrl> address(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    QUrl url(trimmed(value), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty()) return std::nullopt;
    return url;
}

// One of title and body may be empty, but not both.
std::optional<InAppNotification::Content> standardContent(const Wire& w) {
    InAppNotification::Standard standard{trimmed(w.title), trimmed(w.body), std::nullopt, std::nullopt};
    if (standard.title.isEmpty() && standard.body.isEmpty()) return std::nullopt;
    const QString label = trimmed(w.ctaText);
    // The button needs a usable address and a non-blank label; if either is missing both fields
    // stay absent.
    if (auto url = address(w.ctaUrl); url && !label.isEmpty()) {
        standard.callToActionTitle = label;
        standard.callToActionURL = std::move(url);
    }
    return standard;
}

std::optional<InAppNotification::Content> customContent(const Wire& w) {
    if (!w.custom) return std::nullopt;
    const CustomWire& c = *w.custom;
    InAppNotification::Custom custom;
    // An absent format equals neither string and is rejected like an unknown one; the comparison
    // is case-sensitive.
    if (c.format == "html")
        custom.format = InAppNotification::CustomFormat::html;
    else if (c.format == "markdown")
        custom.format = InAppNotification::CustomFormat::markdown;
    else
        return std::nullopt;
    // Trimming serves only the blank test. The source is stored with its surrounding whitespace.
    if (!c.content || QString::fromStdString(*c.content).trimmed().isEmpty()) return std::nullopt;
    custom.source = QString::fromStdString(*c.content);
    // A missing width becomes 480, 100 becomes 320 and 1000 becomes 640; the height works the same
    // way with its own limits.
    custom.width = std::clamp(c.width.value_or(480), 320.0, 640.0);
    custom.height = std::clamp(c.height.value_or(360), 200.0, 600.0);
    custom.clickURL = address(c.clickUrl);
    custom.title = nonEmpty(trimmed(w.title));
    custom.summary = nonEmpty(trimmed(w.body));
    return custom;
}

// The acceptance rules, in order; none when the record is rejected.
std::optional<InAppNotification> accepted(const Wire& w) {
    InAppNotification notification;
    if (w.delivery == "bell")
        notification.delivery = InAppNotification::Delivery::bell;
    else if (w.delivery == "popup")
        notification.delivery = InAppNotification::Delivery::popup;
    else
        return std::nullopt;
    // An unknown or absent type leaves this empty, which rejects the record just as failed content
    // rules do.
    std::optional<InAppNotification::Content> content;
    if (w.type == "standard")
        content = standardContent(w);
    else if (w.type == "custom")
        content = customContent(w);
    if (!content) return std::nullopt;
    notification.id = w.id;
    notification.content = std::move(*content);
    return notification;
}

Json parsedObject(std::string_view body) {
    // Parsing with exceptions off yields a discarded value on bad input, which is turned into
    // `DecodingError` so that callers have one type to catch.
    Json document = Json::parse(body, nullptr, false);
    if (document.is_discarded()) reject("", "not JSON");
    if (!document.is_object()) reject("", "not an object");
    return document;
}

} // namespace

std::optional<InAppNotification> InAppNotification::latest(std::string_view body) {
    // Looks the key up directly instead of through `member`, because here a missing key is an
    // error while null means there is no notification.
    const Json document = parsedObject(body);
    const auto found = document.find("notification");
    if (found == document.end()) reject("notification", "missing");
    if (found->is_null()) return std::nullopt;
    return accepted(wire(*found));
}

std::vector<InAppNotification> InAppNotification::recent(std::string_view body) {
    const Json document = parsedObject(body);
    const Json* list = member(document, "notifications");
    if (!list || !list->is_array()) reject("notifications", "not an array");
    std::vector<InAppNotification> out;
    for (const Json& element : *list) {
        // The try block sits inside the loop so that one bad element does not lose the others: ids
        // 3, a broken element and 8 come out as 8, 3.
        try {
            if (auto notification = accepted(wire(element))) out.push_back(std::move(*notification));
        } catch (const DecodingError&) {
            // an element that does not decode is skipped
        }
    }
    // Records with equal ids are all kept, in the order they were sent.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.id > b.id; });
    return out;
}

} // namespace kadro
