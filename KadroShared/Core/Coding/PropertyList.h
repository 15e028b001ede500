#pragma once
// The one bridge between JSON values and property lists; socket bodies go through it.
//
//   JSON                          property list
//   object                        dict
//   array                         array
//   string                        string (UTF-8; a NUL character has no form)
//   bool                          bool
//   integer                       integer (64-bit signed; unsigned values above INT64_MAX have no form)
//   number with a fraction        real
//   binary tagged kDateSubtype    date (whole microseconds survive a round trip)
//   other binary                  data
//   null                          none: DecodingError (notRepresentable)
//
// Reading gives non-negative integers as unsigned JSON numbers and negative ones as signed.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Core/Coding/DecodingError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kadro::plist {

// A binary property list, format "bplist00" (version 1.0).
std::vector<std::uint8_t> toBinary(const Json& value);

// An XML property list, for people and files; XML dates keep whole seconds only.
std::string toXml(const Json& value);

// Reads a binary or an XML property list.
Json fromData(const std::uint8_t* bytes, std::size_t size);
Json fromData(const std::vector<std::uint8_t>& bytes);

} // namespace kadro::plist
