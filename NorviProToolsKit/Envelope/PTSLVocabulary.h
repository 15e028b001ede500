/*
 * Answers, from the host's version alone, which features the host offers and which spelling of a
 * token it expects. Each answer goes through one private threshold test, so a version equal to the
 * threshold already counts as new and a missing version takes the older branch. The only state is
 * constants, so the calls can come in any order.
 */
#pragma once
#include "NorviProToolsKit/Envelope/PTSLEnumSpellings.h"
#include "NorviProToolsKit/Envelope/PTSLVersion.h"

#include <optional>
#include <string_view>
#include <utility>

namespace norvi::protools {

// What a host of a given scripting version understands; an absent version counts as the oldest host.
struct PTSLVocabulary {
    using Version = std::optional<PTSLVersion>;

    static constexpr PTSLVersion clipListSince{2025, 6, 0};
    static constexpr PTSLVersion modernTokensSince{2025, 6, 0};
    static constexpr PTSLVersion eventsSince{2025, 6, 0};
    static constexpr PTSLVersion trackMutationSince{2025, 10, 0};

    static bool hasClipList(const Version& v) { return since(v, clipListSince); }
    static bool usesModernTokens(const Version& v) { return since(v, modernTokensSince); }
    static bool hasEvents(const Version& v) { return since(v, eventsSince); }
    static bool hasTrackColors(const Version& v) { return since(v, trackMutationSince); }
    static bool hasDeleteTracks(const Version& v) { return since(v, trackMutationSince); }
    // How the host numbers its enums' values.
    static PTSLEnumSpellings::Numbering enumNumbering(const Version& v) {
        // Follows the same threshold as the token spellings, so names and numbers change over
        // together.
        return usesModernTokens(v) ? PTSLEnumSpellings::Numbering::since2025_6
                                   : PTSLEnumSpellings::Numbering::older;
    }

    static std::string_view exportSessionInfoOutputTypeString(const Version& v) {
        return usesModernTokens(v) ? "ESIOType_String" : "ESI_String";
    }
    static std::string_view exportSessionInfoTextFormatUTF8(const Version& v) {
        return usesModernTokens(v) ? "TFFormat_UTF8" : "UTF8";
    }
    // (field, value)
    static std::pair<std::string_view, std::string_view> exportSessionInfoTimeField(const Version& v) {
        // Field and value switch as a pair: TLType_MinSecs goes under location_type, MinSecs under
        // track_offset_options.
        if (usesModernTokens(v)) return {"location_type", "TLType_MinSecs"};
        return {"track_offset_options", "MinSecs"};
    }
    static std::string_view trackFilterSelected(const Version& v) {
        return usesModernTokens(v) ? "TLFilter_Selected" : "Selected";
    }
    static std::string_view trackFilterAll(const Version& v) {
        return usesModernTokens(v) ? "TLFilter_All" : "All";
    }

private:
    // Compares part by part as numbers: 2025.10.0 passes the 2025.6.0 threshold because 10 > 6,
    // though as text it would sort lower.
    static bool since(const Version& v, const PTSLVersion& threshold) { return v && *v >= threshold; }
};

} // namespace norvi::protools
