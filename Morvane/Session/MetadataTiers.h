#pragma once
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/ObjectModel/AAFObject.h"
#include "Morvane/Session/DocumentTiers.h"
#include "Morvane/Session/SessionFacts.h"
#include <string>
#include <vector>

namespace morvane {

class AAFSessionEngine;
class SourceMediaSearch;

// The AAF-wide facts of a session document in three tiers: timing, rates and media ("tier_1");
// source application, sequence format, media paths and markers ("tier_2"); sequence name,
// version, creation date and length ("tier_3"). Never throws; missing data gives the fallbacks.
struct MetadataTiers {
    static DocumentTiers build(const AAFSessionEngine& engine, const SessionFacts& facts,
                               const std::vector<AAFClipParser::Track>& tracks);
    // The same, media names looked up through `nearAAF`, the listed search of the AAF's folder.
    static DocumentTiers build(const AAFSessionEngine& engine, const SessionFacts& facts,
                               const std::vector<AAFClipParser::Track>& tracks, SourceMediaSearch& nearAAF);

    // "%.3f" without trailing zeros, keeping one after the point: "23.976", "25.0".
    static std::string rateLabel(double rate);
    // Whether a locator's file exists, also with its first folder (a volume name) dropped.
    static bool mediaPathExists(const std::string& urlText);
    // Whether a segment carries timecode, by its properties or data definition.
    static bool isMetadataTimecode(const AAFObject& segment);
};

} // namespace morvane
