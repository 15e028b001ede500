/*
 * Turns the back end's rows into one checked browser sign-in button, or none. Each row is walked
 * down to its button object while the JSON kinds are checked, then the first row's button alone
 * supplies the values. Missing or null keys count as absent, while a key of the wrong kind throws.
 */
#include "Kadro2PanelDaemon/Account/Backend/WebLoginButton.h"

#include "Kadro2PanelDaemon/Account/WebAddress.h"

#include "KadroShared/Core/Config/AppConfig.h"

namespace kadro {

namespace {

// The member's value; none when it is missing or null. Another kind than T fails the whole answer.
template <class T> std::optional<T> member(const Json& object, const char* key, const std::string& path) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return decode<T>(*found, childPath(path, key));
}

// The pointer leads into `object`, so it lasts only as long as the caller's JSON.
const Json* objectMember(const Json& object, const char* key, const std::string& path) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    if (!found->is_object()) typeMismatch(childPath(path, key), "an object", *found);
    return &*found;
}

std::string replacingAppName(std::string text) {
    constexpr std::string_view placeholder = "{appname}";
    // The search resumes after the inserted name, so that name is never scanned again and the loop
    // ends even if it held the placeholder. With a five-character name put in at index 10, the
    // next search starts at 15.
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + AppConfig::webLoginAppName.size()))
        text.replace(at, placeholder.size(), AppConfig::webLoginAppName);
    return text;
}

std::optional<std::string> usableAddress(const std::string& text) {
    auto address = WebAddress::parse(text);
    if (!address || !address->isSecureOrLoopback()) return std::nullopt;
    return address->text();
}

// The login button of one row, its kinds checked; none when a level is absent.
std::optional<Json> loginButtonOf(const Json& row, const std::string& path) {
    if (!row.is_object()) typeMismatch(path, "an object", row);
    const Json* components = objectMember(row, "dynamic_components", path);
    if (!components) return std::nullopt;
    const std::string componentsPath = childPath(path, "dynamic_components");
    const Json* button = objectMember(*components, "login_button", componentsPath);
    if (!button) return std::nullopt;
    const std::string buttonPath = childPath(componentsPath, "login_button");
    // The results are dropped: these calls run only to throw on a wrong kind while the full path,
    // row index included, is at hand.
    member<std::string>(*button, "url", buttonPath);
    member<bool>(*button, "is_active", buttonPath);
    member<std::string>(*button, "icon_url", buttonPath);
    member<std::int64_t>(*button, "button_color", buttonPath);
    return *button;
}

} // namespace

std::optional<WebLoginButton> WebLoginButton::fromUtilsRows(const Json& rows) {
    if (!rows.is_array()) typeMismatch("", "a list", rows);
    std::optional<Json> first;
    // Later rows are walked for their kinds only, so a wrong kind in row 1 fails the call even
    // when row 0 is good.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto button = loginButtonOf(rows[i], indexPath("", i));
        if (i == 0) first = std::move(button);
    }
    if (!first) return std::nullopt;
    const auto url = member<std::string>(*first, "url", "");
    if (!url) return std::nullopt;
    auto address = usableAddress(replacingAppName(*url));
    if (!address) return std::nullopt;
    WebLoginButton button;
    button.url = std::move(*address);
    button.isActive = member<bool>(*first, "is_active", "").value_or(false);
    // An unusable icon address drops just the icon; an unusable url above drops the whole button.
    if (auto icon = member<std::string>(*first, "icon_url", "")) button.iconURL = usableAddress(*icon);
    // The cast keeps the low 32 bits, so -16777216 becomes 0xFF000000 and 4294967301 becomes 5.
    if (auto color = member<std::int64_t>(*first, "button_color", ""))
        button.buttonColor = static_cast<std::uint32_t>(static_cast<std::uint64_t>(*color));
    return button;
}

} // namespace kadro
