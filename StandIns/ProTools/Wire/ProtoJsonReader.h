#pragma once
#include "StandIns/ProTools/Wire/WireDialect.h"

#include <nlohmann/json.hpp>

#include <string>

namespace standin::wire {

// Reads a body's proto3 JSON into the generation's message, as a host's parser does: either key
// spelling, any declared spelling or the number of an enum value, integers as numbers or decimal
// text, null as the default. The result holds every field of the generation under its field name,
// at its default where the text left it out: enums by the name the stand-in gives their values (an
// integer for a number the schema lacks), sub-messages filled the same way. A value of the wrong
// type, an unknown enum name or (when refused) an unknown key is a StandInRefusal.
class ProtoJsonReader {
public:
    // Empty text (or only spaces) is the empty message.
    static nlohmann::json read(const std::string& text, const WireMessage& message, const WireDialect& dialect);
    // A request without a body message: empty, `{}`, or keys met as unknown ones.
    static void readNone(const std::string& text, const WireDialect& dialect);
    // The message with every field at its default.
    static nlohmann::json defaults(const WireMessage& message, Generation generation);
};

} // namespace standin::wire
