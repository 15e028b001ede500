#include "NorviQuillonKit/QuillonIdentity/PanelNames.h"

namespace quillon {

namespace {
bool fits(const std::string& name, std::size_t maxBytes) {
    return !name.empty() && name.size() <= maxBytes;
}

std::string listText(const std::vector<std::string>& names) {
    std::string out = "[";
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i ? ", \"" : "\"") + names[i] + "\"";
    return out + "]";
}
} // namespace

std::optional<PanelNames> PanelNames::make(const std::string& full, const std::string& shortName,
                                           const std::optional<std::string>& medium) {
    if (!fits(full, 31) || !fits(shortName, 4)) return std::nullopt;
    if (medium ? !fits(*medium, 8) || full.size() <= 8 : full.size() > 8) return std::nullopt;
    std::vector<std::string> list{full};
    if (medium) list.push_back(*medium);
    list.push_back(shortName);
    return make(std::move(list));
}

std::optional<PanelNames> PanelNames::make(std::vector<std::string> ordered) {
    if (ordered.empty()) return std::nullopt;
    for (const auto& name : ordered)
        if (name.empty() || name.size() >= 32 || name.find('\0') != std::string::npos) return std::nullopt;
    if (ordered.size() > 1 && ordered.back().size() > 4) return std::nullopt;
    for (std::size_t i = 1; i < ordered.size(); ++i)
        if (ordered[i] == ordered[i - 1]) return std::nullopt;
    return PanelNames(std::move(ordered));
}

std::optional<std::string> PanelNames::medium() const {
    if (ordered_.size() >= 3) return ordered_[1];
    return std::nullopt;
}

kadro::Json PanelNames::toJson() const {
    kadro::KeyedEncoder e;
    e("ordered", ordered_);
    e("full", full());
    e.optional("medium", medium());
    e("short", shortName());
    return std::move(e.json());
}

PanelNames PanelNames::fromJson(const kadro::Json& json, const std::string& path) {
    kadro::KeyedDecoder d(json, path);
    std::vector<std::string> list;
    if (auto ordered = d.optional<std::vector<std::string>>("ordered")) {
        list = std::move(*ordered);
    } else {
        list.push_back(d.required<std::string>("full"));
        if (auto medium = d.optional<std::string>("medium")) list.push_back(*medium);
        list.push_back(d.required<std::string>("short"));
    }
    auto names = make(list);
    if (!names)
        throw kadro::DecodingError(
            path, listText(list) + " is not a valid name list: it must hold at least one name, no "
                                   "empty or NUL-bearing name, and no two identical adjacent names.");
    return *names;
}

} // namespace quillon
