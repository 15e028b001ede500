/*
 * Decodes the release document in two stages. First entries checks the types in the whole document
 * and throws on a mismatch; then fromEntry turns the chosen product's entry into an update, or
 * into nothing when its values are unusable. Wrong types are therefore errors, while absent or
 * blank values mean no update.
 */
#include "Kadro2PanelUI/Updates/PanelUpdate.h"

#include "Kadro2PanelUI/Updates/HorizontalSpace.h"

#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Core/Coding/DecodingError.h"

namespace kadro {

namespace {

struct Entry {
    std::string product;
    std::optional<std::string> version, notes, download;
    bool mandatory = false;
};

[[noreturn]] void reject(const std::string& key, const std::string& problem) {
    throw DecodingError(key, problem);
}

// A JSON null counts as absent. The pointer refers into the object and is valid only as long as
// the document lives.
const Json* optionalMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

const Json& requiredMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) reject(key, "missing");
    return *found;
}

std::optional<std::string> optionalText(const Json& object, const char* key) {
    const Json* value = optionalMember(object, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) reject(key, "not a string");
    return value->get<std::string>();
}

// Every platform key is checked; only this build's is kept.
std::optional<std::string> platformAddress(const Json& platforms) {
    if (!platforms.is_object()) reject("platforms", "not an object");
    // The values are dropped; the calls matter because they throw on a non-string address, even
    // one for another platform.
    for (const char* key : {"macos_universal", "macos_silicon", "macos_intel", "linux_x86_64", "linux_arm64"})
        (void)optionalText(platforms, key);
    return optionalText(platforms, PanelUpdate::platformKey());
}

Entry entry(const Json& object) {
    if (!object.is_object()) reject("products", "an entry is not an object");
    const Json& product = requiredMember(object, "product");
    if (!product.is_string()) reject("product", "not a string");
    // The braces evaluate left to right, so the first bad key in this order is the one reported.
    // The flag stays false unless set below.
    Entry out{product.get<std::string>(), optionalText(object, "version"), optionalText(object, "notes"),
              platformAddress(requiredMember(object, "platforms"))};
    if (const Json* mandatory = optionalMember(object, "mandatory")) {
        if (!mandatory->is_boolean()) reject("mandatory", "not a Boolean");
        out.mandatory = mandatory->get<bool>();
    }
    return out;
}

std::vector<Entry> entries(std::string_view body) {
    // With exceptions off, a syntax error yields a discarded value, which the next line reports as
    // a DecodingError like other format errors.
    const Json document = Json::parse(body, nullptr, false);
    if (document.is_discarded() || !document.is_object()) reject("", "not a JSON object");
    const Json& products = requiredMember(document, "products");
    if (!products.is_array()) reject("products", "not an array");
    std::vector<Entry> out;
    for (const Json& element : products)
        out.push_back(entry(element));
    return out;
}

std::optional<PanelUpdate> fromEntry(const Entry& chosen) {
    if (!chosen.version || !chosen.download) return std::nullopt;
    // Only tabs and spaces are cut: " 2.1 " becomes "2.1", and a version of blanks alone means no
    // update.
    const QString version = HorizontalSpace::trimmed(QString::fromStdString(*chosen.version));
    if (version.isEmpty()) return std::nullopt;
    const QUrl url(QString::fromStdString(*chosen.download), QUrl::StrictMode);
    // A relative address such as "/panel.zip" has no host to load from, so the entry offers no
    // update.
    if (!url.isValid() || url.isEmpty() || url.isRelative()) return std::nullopt;
    // Notes lose line breaks at the ends too, unlike the version. Blank notes become absent
    // without affecting the update.
    std::optional<QString> notes;
    if (chosen.notes)
        if (QString trimmed = QString::fromStdString(*chosen.notes).trimmed(); !trimmed.isEmpty())
            notes = trimmed;
    return PanelUpdate{version, notes, chosen.mandatory, url};
}

} // namespace

const char* PanelUpdate::platformKey() {
#if defined(__aarch64__)
    // Chosen when the library is built, not by asking the machine at run time.
    return "linux_arm64";
#else
    return "linux_x86_64";
#endif
}

std::optional<PanelUpdate> PanelUpdate::published(std::string_view product, std::string_view body) {
    // All entries are decoded before the search starts, and the first match decides: if it has no
    // usable address, a later duplicate of the product is not tried.
    for (const Entry& candidate : entries(body))
        if (candidate.product == product) return fromEntry(candidate);
    return std::nullopt;
}

} // namespace kadro
