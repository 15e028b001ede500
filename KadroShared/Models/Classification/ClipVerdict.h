#pragma once
// The decision about one clip and the trail of evidence that led to it.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Classification/ClipCategory.h"

#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct ClipVerdict {
    ClipCategory category = ClipCategory::unknown;
    std::optional<std::string> subcategoryID;
    double margin = 0;       // lead of the winner over the runner-up
    bool isAbsolute = false; // decided by a veto
    bool isPinned = false;   // no later stage changes it
    std::string decidedBy;   // the rule or stage that produced it
    std::optional<double> mlConfidence;
    std::vector<std::string> trail;

    // The pinned verdict of a sync reference (slate, pop, tone).
    static const ClipVerdict& syncReference();

    bool operator==(const ClipVerdict&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ClipVerdict>& r);

} // namespace kadro
