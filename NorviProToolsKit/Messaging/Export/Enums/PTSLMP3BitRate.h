#pragma once
#include "NorviProToolsKit/Messaging/PTSLToken.h"

#include <cstdint>

namespace norvi::protools {

// The constant bit rate of an MP3 bounce, in kbit/s.
enum class PTSLMP3BitRate : std::uint8_t {
    kbps16,
    kbps18,
    kbps20,
    kbps24,
    kbps32,
    kbps40,
    kbps48,
    kbps56,
    kbps64,
    kbps80,
    kbps96,
    kbps112,
    kbps128,
    kbps160,
    kbps192,
    kbps224,
    kbps256,
    kbps320
};

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLMP3BitRate> {
    using E = norvi::protools::PTSLMP3BitRate;
    static constexpr auto table = kadro::textTable<E>({
        {E::kbps16, "MP3EOCBRate_16kbps"},
        {E::kbps18, "MP3EOCBRate_18kbps"},
        {E::kbps20, "MP3EOCBRate_20kbps"},
        {E::kbps24, "MP3EOCBRate_24kbps"},
        {E::kbps32, "MP3EOCBRate_32kbps"},
        {E::kbps40, "MP3EOCBRate_40kbps"},
        {E::kbps48, "MP3EOCBRate_48kbps"},
        {E::kbps56, "MP3EOCBRate_56kbps"},
        {E::kbps64, "MP3EOCBRate_64kbps"},
        {E::kbps80, "MP3EOCBRate_80kbps"},
        {E::kbps96, "MP3EOCBRate_96kbps"},
        {E::kbps112, "MP3EOCBRate_112kbps"},
        {E::kbps128, "MP3EOCBRate_128kbps"},
        {E::kbps160, "MP3EOCBRate_160kbps"},
        {E::kbps192, "MP3EOCBRate_192kbps"},
        {E::kbps224, "MP3EOCBRate_224kbps"},
        {E::kbps256, "MP3EOCBRate_256kbps"},
        {E::kbps320, "MP3EOCBRate_320kbps"},
    });
};
