#pragma once
// What a classification run hands back: the classified project and the verdicts of its clips.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Classification/ClipVerdict.h"
#include "KadroShared/Models/Project/Project.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace kadro {

using VerdictMap = std::unordered_map<EntityID<Clip>, ClipVerdict>;

struct ClassificationResult {
    std::optional<std::string> failure; // present: the run failed and `project` is not to be used
    Project project;
    VerdictMap verdicts; // a clip may lack one
    std::int64_t clipsWithoutModelResult = 0;

    bool operator==(const ClassificationResult&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ClassificationResult>& r);

} // namespace kadro
