#pragma once
// One row of a check list.
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Models/CheckStatus.h"

#include <optional>
#include <string>

namespace morvane {

struct CheckEntry {
    std::string key; // stable identifier, such as "frame_rate"
    std::string label;
    std::string value = "\u2014";
    CheckStatus status = CheckStatus::info;
    bool isCritical = false; // counts toward the overall verdict
    std::optional<std::string> explanation;
    std::optional<std::string> action;

    const std::string& id() const { return key; }

    bool operator==(const CheckEntry&) const = default;
};

// Lenient: a missing or null key keeps its default; a value of the wrong kind fails.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, CheckEntry>& r);

} // namespace morvane
