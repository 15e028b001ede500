#pragma once
// Reply bodies with their keys in one spelling: a host may print a field's JSON name (lowerCamelCase,
// "trackList") or its field name ("track_list"); readers look up the field name only.
#include "KadroShared/Core/Coding/Coding.h"

#include <string>
#include <string_view>

namespace norvi::protools::PTSLFieldNames {

// "trackList" → "track_list", "encodingOptionsMp3" → "encoding_options_mp3"; a field name is unchanged.
std::string fieldName(std::string_view key);

// The value with every object key, at every depth, in its field-name spelling. When both spellings of
// one field are present, the field-name spelling is kept.
kadro::Json normalized(kadro::Json value);

} // namespace norvi::protools::PTSLFieldNames
