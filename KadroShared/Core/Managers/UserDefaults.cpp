#include "KadroShared/Core/Managers/UserDefaults.h"

#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Config/AppBundle.h"
#include "KadroShared/Core/Config/AppSupportLocation.h"
#include "KadroShared/Core/Managers/SettingsFiles.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/ProductIdentifier.h"

#include <optional>

namespace kadro {

namespace {
constexpr std::string_view dateKey = "$date";

// `value` with each value that `swap` replaces (none: kept) replaced, at any depth.
template <class Swap> Json swapped(const Json& value, const Swap& swap) {
    if (auto replaced = swap(value)) return *replaced;
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [key, item] : value.items())
            out[key] = swapped(item, swap);
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& item : value)
            out.push_back(swapped(item, swap));
        return out;
    }
    return value;
}

// Date values become {"$date": text}, recursively.
Json toDisk(const Json& value) {
    return swapped(value, [](const Json& v) -> std::optional<Json> {
        if (!isDateValue(v)) return std::nullopt;
        return Json{{std::string(dateKey), dateFromValue(v, {}).iso8601()}};
    });
}

Json fromDisk(const Json& value) {
    return swapped(value, [](const Json& v) -> std::optional<Json> {
        if (v.is_object() && v.size() == 1 && v.contains(dateKey) && v[std::string(dateKey)].is_string())
            if (auto date = Date::fromIso8601(v[std::string(dateKey)].get<std::string>()))
                return dateValue(*date);
        return std::nullopt;
    });
}

Json load(const std::filesystem::path& file) {
    const auto text = SettingsFiles::read(file);
    if (!text) return Json::object();
    try {
        Json root = fromDisk(parseJsonText(*text));
        if (root.is_object()) return root;
    } catch (const std::exception&) {
    }
    Log::general().error("[Defaults] Ignoring unreadable " + file.filename().string());
    return Json::object();
}
} // namespace

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)), values_(load(file_)) {}

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults(
        fileFor(AppBundle::main().bundleIdentifier().value_or(std::string(kProductIdentifier))));
    return defaults;
}

std::filesystem::path UserDefaults::fileFor(std::string_view identifier) {
    return AppSupportLocation::directory() / (std::string(identifier) + ".defaults.json");
}

std::optional<Json> UserDefaults::object(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return *it;
}

std::optional<Date> UserDefaults::date(std::string_view key) const {
    const auto value = object(key);
    if (!value || !isDateValue(*value)) return std::nullopt;
    return dateFromValue(*value, std::string(key));
}

bool UserDefaults::boolean(std::string_view key) const {
    const auto value = object(key);
    return value && value->is_boolean() && value->get<bool>();
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
    const auto value = object(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

void UserDefaults::set(std::string_view key, const Json& value) {
    std::lock_guard lock(mutex_);
    values_[std::string(key)] = value;
    save();
}

void UserDefaults::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(std::string(key)) > 0) save();
}

void UserDefaults::save() const {
    try {
        SettingsFiles::writeText(file_, jsonText(toDisk(values_), 2));
    } catch (const std::exception& e) {
        Log::general().error("[Defaults] Cannot write " + file_.filename().string() + ": " + e.what());
    }
}

} // namespace kadro
