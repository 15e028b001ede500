#pragma once
// The template routes of category settings: which template track each category and subcategory imports
// onto, kept apart from the settings so that they can be laid over any category settings.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Settings/CategorySettings.h"

#include <map>
#include <string>

namespace kadro {

struct PanelTemplateRoutes {
    std::map<std::string, std::string> categories; // category raw value to track name
    std::map<std::string, std::string> buckets;    // subcategory id to track name

    PanelTemplateRoutes() = default;
    // The non-empty template tracks of the rows.
    explicit PanelTemplateRoutes(const CategorySettings& of);

    bool operator==(const PanelTemplateRoutes&) const = default;

    // A copy of `to` whose visited rows end with the track of their route: a row without a route loses its
    // track (an empty track stays empty), a route without a row adds one.
    CategorySettings applied(const CategorySettings& to) const;
};

// Both keys required.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelTemplateRoutes>& r);

} // namespace kadro
