/*
 * Finds the translation table once for the shared instance and answers lookups from it. `shared`
 * joins two independent searches, one for the resource directory and one for the language, and the
 * constructor fills the table that `text` then only reads. A failed search yields an empty value,
 * which the constructor takes as nothing to load.
 */
#include "Morvane/Localization.h"

#include <nlohmann/json.hpp>
#include <cstdlib>
#include <fstream>

namespace morvane {

namespace {

// An empty variable counts as unset. Without one, an executable at /opt/app/bin/tool gives
// /opt/app/share/kadro.
std::filesystem::path defaultResources() {
    if (const char* dir = std::getenv("KADRO_RESOURCES_DIR"); dir && *dir) return dir;
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return exe.parent_path().parent_path() / "share" / "kadro";
}

std::string currentLocale() {
    // The first non-empty variable decides, even if it names no language: LC_ALL=C with LANG=de_DE
    // gives English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

} // namespace

Localization::Localization(const std::filesystem::path& resources, const std::string& language) {
    if (language.empty() || language == "en" || resources.empty()) return;
    std::ifstream in(resources / "Morvane" / (language + ".json"));
    if (!in) return;
    // With exceptions off, malformed JSON yields a discarded value, which the object test below
    // rejects.
    const auto parsed = nlohmann::json::parse(in, nullptr, false);
    if (!parsed.is_object()) return;
    // Empty translations are left out so that `text` falls back to English instead of returning a
    // blank.
    for (const auto& [key, value] : parsed.items())
        if (value.is_string() && !value.get_ref<const std::string&>().empty()) table_.emplace(key, value.get<std::string>());
}

std::string Localization::text(std::string_view english) const {
    if (const auto it = table_.find(english); it != table_.end()) return it->second;
    return std::string(english);
}

const Localization& Localization::shared() {
    static const Localization instance(defaultResources(), languageOf(currentLocale()));
    return instance;
}

std::string Localization::languageOf(std::string_view locale) {
    const auto end = locale.find_first_of("_.@");
    std::string language(locale.substr(0, end));
    if (language == "C" || language == "POSIX") return {};
    for (const char c : language)
        if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) return {}; // never a path
    return language;
}

} // namespace morvane
