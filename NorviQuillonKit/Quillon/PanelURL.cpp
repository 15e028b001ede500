/*
 * Splits text into a scheme and the rest, and joins them again for text and JSON. Apart from
 * lower-casing the scheme, parsing alters only file URLs, which lose the host between "//" and the
 * next slash.
 */
#include "NorviQuillonKit/Quillon/PanelURL.h"

#include "KadroShared/Core/Coding/DecodingError.h"

#include <cctype>

namespace quillon {

namespace {

bool isSchemeText(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

} // namespace

std::optional<PanelURL> PanelURL::parse(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || !isSchemeText(text.substr(0, colon))) return std::nullopt;
    std::string scheme(text.substr(0, colon));
    for (auto& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view rest = text.substr(colon + 1);
    if (scheme == "file" && rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    return PanelURL(std::move(scheme), std::string(rest));
}

std::string PanelURL::text() const {
    if (isFileURL() && hasAbsolutePath()) return "file://" + rest_;
    return scheme_ + ":" + rest_;
}

kadro::Json PanelURL::toJson() const {
    return kadro::Json{{"relative", text()}};
}

PanelURL PanelURL::fromJson(const kadro::Json& json, const std::string& path) {
    const kadro::KeyedDecoder d(json, path);
    const auto text = d.required<std::string>("relative");
    auto url = parse(text);
    if (!url) throw kadro::DecodingError(d.pathOf("relative"), "not a URL: " + text);
    return *url;
}

} // namespace quillon
