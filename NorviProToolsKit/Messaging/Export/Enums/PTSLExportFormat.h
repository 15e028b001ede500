/*
 * Gives the channel layouts of a bounce their message tokens.
 */
#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The channel layout of bounced files.
enum class PTSLExportFormat : std::uint8_t { interleaved, mono, multipleMono, none };
// Matched by position: multipleMono is 2 and takes the third entry, EF_MultipleMono.
template <>
inline constexpr std::array orderedTokens<PTSLExportFormat>{"EF_Interleaved", "EF_Mono", "EF_MultipleMono",
                                                            "EF_None"};

} // namespace norvi::protools
