#pragma once
// A project to classify with the settings in force; `id` names it for cancelClassification.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Project/Project.h"
#include "KadroShared/Models/Settings/ImportSettings.h"

namespace kadro {

struct PanelClassification {
    Project project;
    ImportSettings settings;
    Uuid id;

    bool operator==(const PanelClassification&) const = default;
};

// All three keys required.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelClassification>& r);

} // namespace kadro
