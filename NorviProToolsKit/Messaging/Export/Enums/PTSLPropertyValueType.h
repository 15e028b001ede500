/*
 * Supplies the tokens that state how a property's text value is to be read.
 */
#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The type of a named property's text value.
enum class PTSLPropertyValueType : std::uint8_t {
    // The trailing underscore in double_, float_, bool_ and enum_ avoids C++ keywords; the tokens
    // do not carry it.
    double_,
    float_,
    int32,
    int64,
    uint32,
    uint64,
    sint32,
    sint64,
    fixed32,
    fixed64,
    sfixed32,
    sfixed64,
    bool_,
    string,
    bytes,
    enum_,
    object
};
// Paired by position: string is 13 and picks the fourteenth entry, DP_VT_string.
template <>
inline constexpr std::array orderedTokens<PTSLPropertyValueType>{
    "DP_VT_double", "DP_VT_float",  "DP_VT_int32",   "DP_VT_int64",   "DP_VT_uint32",   "DP_VT_uint64",
    "DP_VT_sint32", "DP_VT_sint64", "DP_VT_fixed32", "DP_VT_fixed64", "DP_VT_sfixed32", "DP_VT_sfixed64",
    "DP_VT_bool",   "DP_VT_string", "DP_VT_bytes",   "DP_VT_enum",    "DP_VT_object"};

} // namespace norvi::protools
