#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The channel layout of bounced files.
enum class PTSLExportFormat : std::uint8_t { interleaved, mono, multipleMono, none };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLExportFormat> {
    using E = norvi::protools::PTSLExportFormat;
    static constexpr auto table = kadro::textTable<E>({
        {E::interleaved, "EF_Interleaved"},
        {E::mono, "EF_Mono"},
        {E::multipleMono, "EF_MultipleMono"},
        {E::none, "EF_None"},
    });
};
