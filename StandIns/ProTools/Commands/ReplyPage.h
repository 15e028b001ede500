#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace standin {

// One page of a listing reply: the entries from `offset`, at most `limit` of them (0: no limit) and at
// most the host's page cap; `into[key]` gets the entries and "pagination_response" the paging.
void writePage(nlohmann::json& into, const char* key, const nlohmann::json& all,
               std::pair<std::int64_t, std::int64_t> limitAndOffset, std::optional<std::size_t> cap);

} // namespace standin
