#pragma once
// A finished multi-AAF arrangement as its joint analysis receives it.
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangeEntry.h"

#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/MultiAAF/MultiAAFImportMode.h"

#include <cstdint>
#include <vector>

namespace kadro {

struct MultiAAFArrangePlan {
    std::vector<MultiAAFArrangeEntry> entries; // in the order the user sees
    MultiAAFImportMode importMode = MultiAAFImportMode::consolidated;
    double targetFrameRate = 25;
    std::int64_t targetSampleRate = 48000;

    bool operator==(const MultiAAFArrangePlan&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFArrangePlan>& r);

} // namespace kadro
