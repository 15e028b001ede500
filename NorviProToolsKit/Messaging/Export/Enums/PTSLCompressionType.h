#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The compression of bounced audio.
enum class PTSLCompressionType : std::uint8_t { pcm, none };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLCompressionType> {
    using E = norvi::protools::PTSLCompressionType;
    static constexpr auto table = kadro::textTable<E>({
        {E::pcm, "CT_PCM"},
        {E::none, "CT_None"},
    });
};
