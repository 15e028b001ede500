// Category-level editing of CategorySettings: the table's list and order, names, colours, mono-to-stereo
// and template routes.
#include "KadroShared/Models/Settings/CategorySettings.h"

#include "KadroShared/Models/Settings/ProToolsPalette.h"

#include <algorithm>

namespace kadro {
namespace {

bool isHidden(ClipCategory c) {
    return c == ClipCategory::video || c == ClipCategory::others || c == ClipCategory::unknown;
}

} // namespace

std::string CategorySettings::defaultTitle(ClipCategory c) {
    switch (c) {
    case ClipCategory::video:
        return "Video";
    case ClipCategory::others:
        return "Others";
    case ClipCategory::unknown:
        return "Unknown";
    case ClipCategory::sfx:
        return "FX";
    case ClipCategory::music:
        return "MX";
    case ClipCategory::speech:
        return "DX";
    }
    return "Unknown";
}

std::vector<ClipCategory> CategorySettings::tableCategories() const {
    std::vector<ClipCategory> shown;
    std::copy_if(order.begin(), order.end(), std::back_inserter(shown),
                 [](ClipCategory c) { return !isHidden(c); });
    return shown;
}

bool CategorySettings::mergesMonoPairs(ClipCategory category) const {
    const auto row = categoryRows.find(category);
    if (row != categoryRows.end() && row->second.isMonoToStereo.value_or(false)) return true;
    return isHidden(category) && mergesAnyMonoPairs();
}

bool CategorySettings::mergesAnyMonoPairs() const {
    return std::any_of(categoryRows.begin(), categoryRows.end(),
                       [](const auto& row) { return row.second.isMonoToStereo.value_or(false); });
}

std::string CategorySettings::name(ClipCategory of) const {
    auto row = categoryRows.find(of);
    if (row != categoryRows.end() && row->second.name) return *row->second.name;
    return defaultTitle(of);
}

CategorySettings CategorySettings::moving(ClipCategory category, std::int64_t toListIndex) const {
    auto list = tableCategories();
    if (!moveWithin(list, category, toListIndex)) return *this;

    CategorySettings copy = *this;
    auto next = list.begin();
    for (auto& c : copy.order)
        if (!isHidden(c)) c = *next++;
    return copy;
}

CategorySettings CategorySettings::renaming(ClipCategory category, const std::string& to) const {
    return updatingRow(category, [&](CategoryRowSettings& row) {
        if (to.empty() || to == defaultTitle(category))
            row.name.reset();
        else
            row.name = to;
    });
}

CategorySettings CategorySettings::coloring(ClipCategory category, std::uint32_t argb) const {
    auto cell = ProToolsPalette::cellFor(argb);
    return updatingRow(category, [&](CategoryRowSettings& row) {
        if (argb == defaultColor(category))
            row.color.reset();
        else
            row.color = argb;
        if (!cell) return;
        if (*cell == defaultProToolsColor(category))
            row.proToolsColor.reset();
        else
            row.proToolsColor = *cell;
    });
}

CategorySettings CategorySettings::settingMonoToStereo(ClipCategory category, bool on) const {
    return updatingRow(category, [&](CategoryRowSettings& row) {
        row.isMonoToStereo = on ? std::optional<bool>(true) : std::nullopt;
    });
}

CategorySettings CategorySettings::routing(ClipCategory category,
                                           const std::optional<std::string>& toTemplateTrack) const {
    return updatingRow(category,
                       [&](CategoryRowSettings& row) { row.templateTrack = nonEmpty(toTemplateTrack); });
}

} // namespace kadro
