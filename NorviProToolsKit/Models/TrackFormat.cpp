#include "NorviProToolsKit/Models/TrackFormat.h"

#include "NorviProToolsKit/Messaging/Track/Enums/PTSLTrackFormat.h"

#include <utility>

namespace norvi::protools {

std::string_view label(TrackFormat format) {
    switch (format) {
    case TrackFormat::unknown:
        return "Unknown";
    case TrackFormat::mono:
        return "Mono";
    case TrackFormat::stereo:
        return "Stereo";
    case TrackFormat::other:
        return "Surround";
    }
    return "Unknown";
}

TrackFormat trackFormatFromString(std::string_view text) {
    if (text.empty() || text == "TF_Unknown" || text == "TFormat_Unknown" || text == "Unknown")
        return TrackFormat::unknown;
    if (text == "TF_Mono" || text == "TFormat_Mono" || text == "Mono") return TrackFormat::mono;
    if (text == "TF_Stereo" || text == "TFormat_Stereo" || text == "Stereo") return TrackFormat::stereo;
    if (text.starts_with("TF_") || text.starts_with("TFormat_")) return TrackFormat::other;
    return TrackFormat::unknown;
}

std::optional<std::int64_t> trackChannelsFromString(std::string_view text) {
    if (text.starts_with("TFormat_"))
        text.remove_prefix(std::string_view("TFormat_").size());
    else if (text.starts_with("TF_"))
        text.remove_prefix(std::string_view("TF_").size());
    else
        return std::nullopt;
    const auto& tokens = orderedTokens<PTSLTrackFormat>;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (std::string_view(tokens[i]).substr(std::string_view("TF_").size()) == text)
            return static_cast<std::int64_t>(i) + 1;
    return std::nullopt;
}

std::optional<std::string_view> trackFormatTextOfNumber(std::int64_t number) {
    static constexpr std::pair<std::int64_t, std::string_view> numbered[] = {
        {0, "TF_Unknown"}, {1, "TF_Mono"}, {2, "TF_Stereo"}, {3, "TF_LCR"},  {5, "TF_Quad"},
        {6, "TF_5_0"},     {7, "TF_5_1"},  {13, "TF_6_1"},   {15, "TF_7_1"}, {35, "TF_None"},
    };
    for (const auto& [own, text] : numbered)
        if (own == number) return text;
    return std::nullopt;
}

std::optional<TrackFormat> trackFormatFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > static_cast<std::int64_t>(TrackFormat::other)) return std::nullopt;
    return static_cast<TrackFormat>(raw);
}

} // namespace norvi::protools
