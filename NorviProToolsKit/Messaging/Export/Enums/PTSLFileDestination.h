/*
 * Names the places a bounce can be written to and the tokens sent for them.
 */
#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// Where bounced files are written.
enum class PTSLFileDestination : std::uint8_t { sessionFolder, directory, none };
// Same order as the enumerators: directory is 1, so it becomes EM_FD_Directory.
template <>
inline constexpr std::array orderedTokens<PTSLFileDestination>{"EM_FD_SessionFolder", "EM_FD_Directory",
                                                               "EM_FD_None"};

} // namespace norvi::protools
