#pragma once
// One place in the session that an import problem concerns: a track, maybe a clip and a timecode.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstddef>
#include <optional>
#include <string>

namespace kadro {

struct IssueItem {
    std::string track;
    std::optional<std::string> clip;
    std::optional<std::string> timecode; // a timecode label such as "01:00:10:05"

    bool operator==(const IssueItem&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, IssueItem>& r);

} // namespace kadro

template <> struct std::hash<kadro::IssueItem> {
    std::size_t operator()(const kadro::IssueItem& i) const noexcept;
};
