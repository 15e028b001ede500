/*
 * Brings enum values from hosts of different generations to one spelling that clients can compare.
 * Each enum has a table of rows, and each row ties the spellings of one value to its number in
 * both numberings. A read picks the table, then looks up text by spelling and integers by number;
 * an absent value is looked up as number 0. The numbering matters for numbers and absent values
 * only, since spellings are matched across the whole table. Unknown names and numbers are passed
 * on as text.
 */
#include "NorviProToolsKit/Envelope/PTSLEnumSpellings.h"

#include <array>
#include <span>
#include <string_view>

namespace norvi::protools {

namespace {

// One value: its number in a 2024 host (-1 when that generation lacks it), its number since 2025.6,
// and its spellings, the one the clients compare listed first.
struct Row {
    // -1 is a marker, never a number to match; numbered skips negative entries.
    int older;
    int since2025_6;
    // The first spelling is what read returns, so changing it or swapping the two changes the
    // value that clients see. A row with one spelling leaves the second view empty.
    std::array<std::string_view, 2> spellings;
};

// The same number means different values in the two numberings: 1 is "TP_Selection" in the older
// one and "TP_Marker" since 2025.6.
constexpr Row timeProperties[] = {
    {-1, 0, {"TProperties_Unknown"}},
    {0, 1, {"TP_Marker", "TProperties_Marker"}},
    {1, 2, {"TP_Selection", "TProperties_Selection"}},
};

// With the wrong numbering a state is misread without any error: 2 is "TS_TransportRecording" in
// the older one and "TS_TransportStopped" since 2025.6.
constexpr Row transportStates[] = {
    {-1, 0, {"TState_Unknown"}},
    {0, 1, {"TS_TransportPlaying", "TState_TransportPlaying"}},
    {1, 2, {"TS_TransportStopped", "TState_TransportStopped"}},
    {2, 3, {"TS_TransportRecording", "TState_TransportRecording"}},
    {3, 4, {"TS_TransportPlayingHalfSpeed", "TState_TransportPlayingHalfSpeed"}},
};

// Number 5 reads "STCR_Fps30" in the older numbering and "STCR_Fps2997Drop" since 2025.6. The last
// number, 19, exists only in the newer one; read with the older one it comes back as the text
// "19".
constexpr Row timeCodeRates[] = {
    {-1, 0, {"STCRate_Unknown"}},
    {0, 1, {"STCR_Fps23976", "STCRate_Fps23976"}},
    {1, 2, {"STCR_Fps24", "STCRate_Fps24"}},
    {2, 3, {"STCR_Fps25", "STCRate_Fps25"}},
    {3, 4, {"STCR_Fps2997", "STCRate_Fps2997"}},
    {4, 5, {"STCR_Fps2997Drop", "SSTCRate_Fps2997Drop"}},
    {5, 6, {"STCR_Fps30", "STCRate_Fps30"}},
    {6, 7, {"STCR_Fps30Drop", "STCRate_Fps30Drop"}},
    {7, 8, {"STCR_Fps47952", "STCRate_Fps47952"}},
    {8, 9, {"STCR_Fps48", "STCRate_Fps48"}},
    {9, 10, {"STCR_Fps50", "STCRate_Fps50"}},
    {10, 11, {"STCR_Fps5994", "STCRate_Fps5994"}},
    {11, 12, {"STCR_Fps5994Drop", "STCRate_Fps5994Drop"}},
    {12, 13, {"STCR_Fps60", "STCRate_Fps60"}},
    {13, 14, {"STCR_Fps60Drop", "STCRate_Fps60Drop"}},
    {14, 15, {"STCR_Fps100", "STCRate_Fps100"}},
    {15, 16, {"STCR_Fps11988", "STCRate_Fps11988"}},
    {16, 17, {"STCR_Fps11988Drop", "STCRate_Fps11988Drop"}},
    {17, 18, {"STCR_Fps120", "STCRate_Fps120"}},
    {18, 19, {"STCR_Fps120Drop", "STCRate_Fps120Drop"}},
};

// No row has an older number, so with that numbering an integer comes back as decimal text and an
// absent value as none. The names are still recognized.
constexpr Row basicTimeTypes[] = {
    {-1, 0, {"BTType_Unknown"}},
    {-1, 1, {"BTType_Samples"}},
    {-1, 2, {"BTType_Ticks"}},
    {-1, 3, {"BTType_Frames"}},
};

// Clients compare the short forms: "BDepth_24", 2 in the older numbering and 3 since 2025.6 all
// read "Bit24".
constexpr Row bitDepths[] = {
    {-1, 0, {"BDepth_Unknown"}},    {0, 1, {"Bit_None", "BDepth_None"}},      {1, 2, {"Bit16", "BDepth_16"}},
    {2, 3, {"Bit24", "BDepth_24"}}, {3, 4, {"Bit32Float", "BDepth_32Float"}},
};

// Each value has a single spelling, so a text comes back unchanged whether it is listed or not;
// the rows matter for numbers and absent values.
constexpr Row eventIds[] = {
    {-1, 0, {"EId_Unknown"}},
    {-1, 1, {"EId_SessionOpened"}},
    {-1, 2, {"EId_SessionCreated"}},
    {-1, 3, {"EId_SessionClosed"}},
};

// No number of this enum ever moved.
constexpr Row commandErrorTypes[] = {
    {0, 0, {"OS_WritePermissions", "CEType_OS_WritePermissions"}},
    {1, 1, {"OS_ErrorCode", "CEType_OS_ErrorCode"}},
    {2, 2, {"OS_NoLocationFound", "CEType_OS_NoLocationFound"}},
    {3, 3, {"OS_NoSessionFound", "CEType_OS_NoSessionFound"}},
    {4, 4, {"OS_FilePathLocation"}},
    {5, 5, {"OS_ReadError", "CEType_OS_ReadError"}},
    {6, 6, {"OS_DiskSpace", "CEType_OS_DiskSpace"}},
    {7, 7, {"OS_DuplicateName", "CEType_OS_DuplicateName"}},
    {8, 8, {"OS_IllegalCharacters", "CEType_OS_IllegalCharacters"}},
    {9, 9, {"OS_CharactersLimit", "CEType_OS_CharactersLimit"}},
    {10, 10, {"OS_ProToolsIsNotAvailable", "CEType_OS_ProToolsIsNotAvailable"}},
    {11, 11, {"OS_NoFilePathFound", "CEType_OS_NoFilePathFound"}},
    {100, 100, {"PT_UnknownError", "CEType_PT_UnknownError"}},
    {101, 101, {"PT_NoTemplateGroup", "CEType_PT_NoTemplateGroup"}},
    {102, 102, {"PT_NoTemplate", "CEType_PT_NoTemplate"}},
    {103, 103, {"PT_SampleRateMismatch", "CEType_PT_SampleRateMismatch"}},
    {104, 104, {"PT_NoVideoTrackFound", "CEType_PT_NoVideoTrackFound"}},
    {105, 105, {"PT_NoTracksFound", "CEType_PT_NoTracksFound"}},
    {106, 106, {"PT_NoOpenedSession", "CEType_PT_NoOpenedSession"}},
    {107, 107, {"PT_NoTrackFound", "CEType_PT_NoTrackFound"}},
    {108, 108, {"PT_NoClipsFound", "CEType_PT_NoClipsFound"}},
    {109, 109, {"PT_NoSelection", "CEType_PT_NoSelection"}},
    {110, 110, {"PT_RecordDrive", "CEType_PT_RecordDrive"}},
    {111, 111, {"PT_NoPresetFound", "CEType_PT_NoPresetFound"}},
    {112, 112, {"PT_FileTypeMXF", "CEType_PT_FileTypeMXF"}},
    {113, 113, {"PT_CopyOptionCopy", "CEType_PT_CopyOptionCopy"}},
    {114, 114, {"PT_CopyOptionLink", "CEType_PT_CopyOptionLink"}},
    {115, 115, {"PT_QuantizeEdits", "CEType_PT_QuantizeEdits"}},
    {116, 116, {"PT_ExportAsMultichannel", "CEType_PT_ExportAsMultichannel"}},
    {117, 117, {"PT_IllegalCharactersComments", "CEType_PT_IllegalCharactersComments"}},
    {118, 118, {"PT_IllegalCharactersSequenceName", "CEType_PT_IllegalCharactersSequenceName"}},
    {119, 119, {"PT_MaxCharactersComments", "CEType_PT_MaxCharactersComments"}},
    {120, 120, {"PT_MaxCharactersSequenceName", "CEType_PT_MaxCharactersSequenceName"}},
    {121, 121, {"PT_NoSequenceName", "CEType_PT_NoSequenceName"}},
    {122, 122, {"PT_InvalidTask", "CEType_PT_InvalidTask"}},
    {123, 123, {"PT_FileNotFound", "CEType_PT_FileNotFound"}},
    {124, 124, {"PT_InvalidSelection", "CEType_PT_InvalidSelection"}},
    {125, 125, {"PT_ReadOnlySession", "CEType_PT_ReadOnlySession"}},
    {126, 126, {"PT_InvalidParameter", "CEType_PT_InvalidParameter"}},
    {127, 127, {"PT_Forbidden", "CEType_PT_Forbidden"}},
    {128, 128, {"PT_NoTimelineFound", "CEType_PT_NoTimelineFound"}},
    {129, 129, {"PT_ArgumentOutOfRange", "CEType_PT_ArgumentOutOfRange"}},
    {130, 130, {"PT_ForbiddenTrackType", "CEType_PT_ForbiddenTrackType"}},
    {131, 131, {"PT_NoVideoEngineFound", "CEType_PT_NoVideoEngineFound"}},
    {132, 132, {"PT_NoDspHardwareFound", "CEType_PT_NoDspHardwareFound"}},
    {133, 133, {"PT_UnsupportedCommand", "CEType_PT_UnsupportedCommand"}},
    {134, 134, {"PT_HostNotReady", "CEType_PT_HostNotReady"}},
    {135, 135, {"PT_CannotBeDone", "CEType_PT_CannotBeDone"}},
    {136, 136, {"PT_ResponseLengthExceeded", "CEType_PT_ResponseLengthExceeded"}},
    {137, 137, {"PT_CommandTimeout", "CEType_PT_CommandTimeout"}},
    {138, 138, {"PT_HostIsBusy", "CEType_PT_HostIsBusy"}},
    {139, 139, {"CEType_PT_DeprecatedParameter"}},
    {140, 140, {"CEType_PT_DeprecatedParameterValue"}},
    {141, 141, {"CEType_PT_GlobalRendererRequired"}},
    {200, 200, {"PT_Info", "CEType_PT_Info"}},
    {401, 401, {"SDK_VersionMismatch", "CEType_SDK_VersionMismatch"}},
    {402, 402, {"SDK_NotImplemented", "CEType_SDK_NotImplemented"}},
    {403, 403, {"SDK_SessionIdParseError", "CEType_SDK_SessionIdParseError"}},
    {501, 501, {"SDK_GrpcGeneric", "CEType_SDK_GrpcGeneric"}},
};

// The tables differ in length, so they are handed out as spans. They are constants that live as
// long as the program, so a span never outlasts its rows.
std::span<const Row> rowsOf(PTSLEnum of) {
    switch (of) {
    case PTSLEnum::timeProperties:
        return timeProperties;
    case PTSLEnum::transportState:
        return transportStates;
    case PTSLEnum::sessionTimeCodeRate:
        return timeCodeRates;
    case PTSLEnum::basicTimeType:
        return basicTimeTypes;
    case PTSLEnum::bitDepth:
        return bitDepths;
    case PTSLEnum::commandErrorType:
        return commandErrorTypes;
    case PTSLEnum::eventId:
        return eventIds;
    }
    // Reached only for a value outside the cases above. With no rows, names and numbers are
    // treated as unknown and an absent value gives none.
    return {};
}

int numberIn(const Row& row, PTSLEnumSpellings::Numbering numbering) {
    return numbering == PTSLEnumSpellings::Numbering::older ? row.older : row.since2025_6;
}

// Finds the row that has this number in the chosen column and gives its first spelling, or none
// when no row has it.
std::optional<std::string> numbered(std::span<const Row> rows, std::int64_t number,
                                    PTSLEnumSpellings::Numbering numbering) {
    // The check for own >= 0 keeps a -1 sent by a host from matching a row that lacks a number in
    // this generation.
    for (const auto& row : rows)
        if (const auto own = numberIn(row, numbering); own >= 0 && own == number)
            return std::string(row.spellings[0]);
    return std::nullopt;
}

} // namespace

std::optional<std::string> PTSLEnumSpellings::read(PTSLEnum of, const kadro::Json* value,
                                                   Numbering numbering) {
    const auto rows = rowsOf(of);
    // An absent transport state reads "TS_TransportPlaying" in the older numbering and
    // "TState_Unknown" since 2025.6. Callers for whom absent must stay absent have to test for
    // null first, as the error decoding does.
    if (!value || value->is_null()) return numbered(rows, 0, numbering);
    if (value->is_string()) {
        const auto& name = value->get_ref<const std::string&>();
        // The match is exact in letter case and covers all spellings, whatever the numbering. The
        // empty check keeps an empty text from matching the unused second slot of a row.
        for (const auto& row : rows)
            for (auto spelling : row.spellings)
                if (!spelling.empty() && spelling == name) return std::string(row.spellings[0]);
        // An unlisted name is kept, so a newer host's value still reaches the client. Digits in
        // quotes count as a name too: "106" stays "106" and is not looked up as a number.
        return name;
    }
    // Only integers are looked up; a number written as 2.0 is a floating-point value in JSON and
    // ends as none.
    if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (auto name = numbered(rows, number, numbering)) return name;
        // The caller can still see which number arrived: 999 as an error type gives "999".
        return std::to_string(number);
    }
    return std::nullopt;
}

} // namespace norvi::protools
