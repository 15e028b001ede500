#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The kind of a mix source.
enum class PTSLExportSourceType : std::uint8_t { output, bus, physicalOut, renderer };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLExportSourceType> {
    using E = norvi::protools::PTSLExportSourceType;
    static constexpr auto table = kadro::textTable<E>({
        {E::output, "Output"},
        {E::bus, "Bus"},
        {E::physicalOut, "PhysicalOut"},
        {E::renderer, "Renderer"},
    });
};
