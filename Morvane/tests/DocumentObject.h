#pragma once
// A session document object read back from the text its members write.
#include "Morvane/Session/PrettyJSONWriter.h"
#include "Morvane/Session/TextMembers.h"

#include <nlohmann/json.hpp>
#include <string>

namespace morvane::testing {

template <class T> nlohmann::json documentObject(const T& value) {
    std::string text;
    PrettyJSONWriter writer(text);
    TextMembers::object(writer, [&value](TextMembers& out) { value.members(out); });
    return nlohmann::json::parse(text);
}

} // namespace morvane::testing
