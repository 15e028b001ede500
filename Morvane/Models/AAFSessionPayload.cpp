/*
 * Generates the coder support for the payload and each nested record that has a field table, and
 * answers two timing questions from decoded data. AAFSessionFields.h is included here because the
 * macros below need the table definitions, not just their declarations.
 */
#include "Morvane/Models/AAFSessionPayload.h"

#include "Morvane/Models/AAFSessionFields.h"

#include "KadroShared/Core/Coding/BinaryPropertyListRecordReader.h"
#include "KadroShared/Core/Coding/BinaryPropertyListRecordWriter.h"

namespace morvane {

using P = AAFSessionPayload;

// Each record gets both macros, and parts come before the records that hold them, ending with the
// payload. WriteFailure is absent because it has no field table.
KADRO_RECORD_FIELDS(P::Info);
KADRO_RECORD_PROPERTY_LIST(P::Info);
KADRO_RECORD_FIELDS(P::Rate);
KADRO_RECORD_PROPERTY_LIST(P::Rate);
KADRO_RECORD_FIELDS(P::Tier1);
KADRO_RECORD_PROPERTY_LIST(P::Tier1);
KADRO_RECORD_FIELDS(P::Marker);
KADRO_RECORD_PROPERTY_LIST(P::Marker);
KADRO_RECORD_FIELDS(P::Tier2);
KADRO_RECORD_PROPERTY_LIST(P::Tier2);
KADRO_RECORD_FIELDS(P::Tier3);
KADRO_RECORD_PROPERTY_LIST(P::Tier3);
KADRO_RECORD_FIELDS(P::Metadata);
KADRO_RECORD_PROPERTY_LIST(P::Metadata);
KADRO_RECORD_FIELDS(P::Clip);
KADRO_RECORD_PROPERTY_LIST(P::Clip);
KADRO_RECORD_FIELDS(P::Track);
KADRO_RECORD_PROPERTY_LIST(P::Track);
KADRO_RECORD_FIELDS(P::VideoClip);
KADRO_RECORD_PROPERTY_LIST(P::VideoClip);
KADRO_RECORD_FIELDS(P::VideoTrack);
KADRO_RECORD_PROPERTY_LIST(P::VideoTrack);
KADRO_RECORD_FIELDS(P::Summary);
KADRO_RECORD_PROPERTY_LIST(P::Summary);
KADRO_RECORD_FIELDS(P::ExtractionShortfall);
KADRO_RECORD_PROPERTY_LIST(P::ExtractionShortfall);
KADRO_RECORD_FIELDS(P);
KADRO_RECORD_PROPERTY_LIST(P);

bool AAFSessionPayload::isDropFrame() const {
    const auto& tier1 = metadata.tier1;
    // Each test guards the next dereference; a missing tier, rate or flag means non-drop.
    return tier1 && tier1->timecodeRate && tier1->timecodeRate->isDropFrame.value_or(false);
}

std::optional<kadro::FrameRate> AAFSessionPayload::timelineRate() const {
    // Without an fps there is nothing to count by, so the drop-frame flag alone gives no rate.
    if (!info.timelineFPS) return std::nullopt;
    return kadro::FrameRate::ofNominal(*info.timelineFPS, isDropFrame());
}

} // namespace morvane
