#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The type of a named property's text value.
enum class PTSLPropertyValueType : std::uint8_t {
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

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLPropertyValueType> {
    using E = norvi::protools::PTSLPropertyValueType;
    static constexpr auto table = kadro::textTable<E>({
        {E::double_, "DP_VT_double"},
        {E::float_, "DP_VT_float"},
        {E::int32, "DP_VT_int32"},
        {E::int64, "DP_VT_int64"},
        {E::uint32, "DP_VT_uint32"},
        {E::uint64, "DP_VT_uint64"},
        {E::sint32, "DP_VT_sint32"},
        {E::sint64, "DP_VT_sint64"},
        {E::fixed32, "DP_VT_fixed32"},
        {E::fixed64, "DP_VT_fixed64"},
        {E::sfixed32, "DP_VT_sfixed32"},
        {E::sfixed64, "DP_VT_sfixed64"},
        {E::bool_, "DP_VT_bool"},
        {E::string, "DP_VT_string"},
        {E::bytes, "DP_VT_bytes"},
        {E::enum_, "DP_VT_enum"},
        {E::object, "DP_VT_object"},
    });
};
