#pragma once
// A named copy of the import settings that the user saved.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Settings/ImportSettings.h"

#include <string>

namespace kadro {

struct SettingsPreset {
    std::string name;
    ImportSettings settings;

    bool operator==(const SettingsPreset&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, SettingsPreset>& r);

} // namespace kadro
