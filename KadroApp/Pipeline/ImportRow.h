#pragma once
// The progress rows under which import steps report; the raw value is the case name.
#include "KadroShared/Core/Coding/EnumTexts.h"

#include <optional>
#include <string_view>

namespace kadro {

enum class ImportRow {
    preparingTracks,
    importing,
    applyingMovements,
    combiningStereo,
    coloringTracks,
    exportingSession,
    matchingTemplate,
    applyingNames,
    importingAAFs,
    cleaningUpTracks,
};

template <> struct EnumTexts<ImportRow> {
    static constexpr auto table = textTable<ImportRow>({
        {ImportRow::preparingTracks, "preparingTracks"},
        {ImportRow::importing, "importing"},
        {ImportRow::applyingMovements, "applyingMovements"},
        {ImportRow::combiningStereo, "combiningStereo"},
        {ImportRow::coloringTracks, "coloringTracks"},
        {ImportRow::exportingSession, "exportingSession"},
        {ImportRow::matchingTemplate, "matchingTemplate"},
        {ImportRow::applyingNames, "applyingNames"},
        {ImportRow::importingAAFs, "importingAAFs"},
        {ImportRow::cleaningUpTracks, "cleaningUpTracks"},
    });
};

// The row's title in the progress list.
std::string_view title(ImportRow row);
// The row's detail text while it is pending.
std::string_view pendingDetail(ImportRow row);

} // namespace kadro
