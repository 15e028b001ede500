#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// What an Import brings in: audio files or another session's data.
enum class PTSLImportType : std::uint8_t { audio, session };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLImportType> {
    using E = norvi::protools::PTSLImportType;
    static constexpr auto table = kadro::textTable<E>({
        {E::audio, "Audio"},
        {E::session, "Session"},
    });
};
