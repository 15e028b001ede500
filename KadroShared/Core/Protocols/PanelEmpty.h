#pragma once
// The record without fields: an empty dictionary when written; any value reads as it.
#include "KadroShared/Core/Coding/Coding.h"

namespace kadro {

struct PanelEmpty {
    bool operator==(const PanelEmpty&) const = default;
};

template <> struct Coder<PanelEmpty> {
    static Json encode(const PanelEmpty&) { return Json::object(); }
    static PanelEmpty decode(const Json&, const std::string&) { return {}; }
};

} // namespace kadro
