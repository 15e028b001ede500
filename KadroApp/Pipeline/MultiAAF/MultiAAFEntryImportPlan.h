#pragma once
// How one multi-AAF entry is imported: the raw tracks renamed in its AAF copy and the name under which
// each original track arrives in Pro Tools.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace kadro {

// A raw track index as a dictionary key: its decimal text.
template <> struct MapKey<std::int64_t> {
    static std::string toKey(std::int64_t k) { return std::to_string(k); }
    static std::optional<std::int64_t> fromKey(const std::string& k);
};

struct MultiAAFEntryImportPlan {
    std::map<std::int64_t, std::string> trackRenames;             // raw index to its name in the copy
    std::map<std::string, std::string> importNameByOriginalTrack; // original track to its import name

    bool operator==(const MultiAAFEntryImportPlan&) const = default;
};

// Both keys required.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFEntryImportPlan>& r);

} // namespace kadro
