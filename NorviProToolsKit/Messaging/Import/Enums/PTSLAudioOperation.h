#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// What happens to imported audio files.
enum class PTSLAudioOperation : std::uint8_t { add, copy, convert, default_ };

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLAudioOperation> {
    using E = norvi::protools::PTSLAudioOperation;
    static constexpr auto table = kadro::textTable<E>({
        {E::add, "AddAudio"},
        {E::copy, "CopyAudio"},
        {E::convert, "ConvertAudio"},
        {E::default_, "Default"},
    });
};
