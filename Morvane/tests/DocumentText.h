#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace morvane::testing {

// The pretty-printed, key-sorted text of a document's value with "/" unescaped: what its writer
// writes, made here by the JSON library.
inline std::string dumpedText(const nlohmann::json& document) {
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace morvane::testing
