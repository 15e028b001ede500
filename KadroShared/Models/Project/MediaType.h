/*
 * Gives the media types and the texts they are coded by.
 */
#pragma once
#include "KadroShared/Core/Coding/EnumTexts.h"

namespace kadro {

enum class MediaType { audio, video };

// A new media type needs its text here too.
template <> struct EnumTexts<MediaType> {
    static constexpr auto table = textTable<MediaType>({{MediaType::audio, "audio"}, {MediaType::video, "video"}});
};

} // namespace kadro
