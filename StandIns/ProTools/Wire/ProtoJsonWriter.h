#pragma once
#include "StandIns/ProTools/Wire/WireDialect.h"

#include <nlohmann/json.hpp>

#include <string>

namespace standin::wire {

// Prints a reply body as a host of the dialect's generation does. The value is keyed by field names,
// enums by the names the stand-in gives their values (or a number); fields the generation lacks are
// left out, a key no generation has is a std::logic_error (a fault of the stand-in's own handler).
// 64-bit integers print as decimal text, as protobuf's printers write them.
class ProtoJsonWriter {
public:
    static std::string write(const nlohmann::json& value, const WireMessage& message, const WireDialect& dialect);
    static nlohmann::json printed(const nlohmann::json& value, const WireMessage& message, const WireDialect& dialect);
};

} // namespace standin::wire
