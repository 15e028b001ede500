#pragma once
// Lenient readers of reply JSON: a value of another type than asked for reads as none.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norvi::protools::PTSLReplyValues {

// The member `key` of `object` (none when `object` is no object or lacks it).
const kadro::Json* member(const kadro::Json& object, std::string_view key);
// The repeated field `key` of `object` whose entries are objects. Absent, null and an empty object
// (which some hosts write for an empty list) are the empty list; a list of objects is itself; anything
// else, an `object` that is no object included, is none.
const kadro::Json* objectList(const kadro::Json& object, std::string_view key);

std::optional<std::string> text(const kadro::Json* value);
std::optional<bool> boolean(const kadro::Json* value);
// An integer, a whole-or-fractional number cut to its integer part, or decimal text ("+"/"-", digits);
// none when it does not fit 64 bits.
std::optional<std::int64_t> integer(const kadro::Json* value);
// A decimal integer text: optional sign, digits only, within 64 bits.
std::optional<std::int64_t> parseInteger(std::string_view text);
// Text as it is, a number in its decimal form; otherwise none.
std::optional<std::string> textOrNumber(const kadro::Json* value);

} // namespace norvi::protools::PTSLReplyValues
