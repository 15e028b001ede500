#pragma once
// The audio model's answer for one clip.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Classification/ClipCategory.h"

#include <map>
#include <optional>
#include <string>

namespace kadro {

struct MLClassification {
    ClipCategory category = ClipCategory::unknown;
    std::optional<std::string> subcategoryID;
    double confidence = 0;
    std::optional<std::map<ClipCategory, double>> stemMasses; // share of each separated stem
    // True when the model predicts only the groups (speech, music, effects, silence): its masses are
    // per group and it never names a subcategory. Left out of the coded form otherwise.
    std::optional<bool> groupsOnly;

    bool predictsGroupsOnly() const { return groupsOnly.value_or(false); }

    bool operator==(const MLClassification&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MLClassification>& r);

} // namespace kadro
