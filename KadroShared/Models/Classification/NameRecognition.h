#pragma once
// The name recogniser's answer for one track or clip name.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Classification/ClipCategory.h"

#include <string>

namespace kadro {

struct NameRecognition {
    ClipCategory category = ClipCategory::unknown;
    std::string subcategoryID;
    double confidence = 0;

    bool operator==(const NameRecognition&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, NameRecognition>& r);

} // namespace kadro
