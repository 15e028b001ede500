#pragma once
// Between the multi-AAF arrangement and its analysis: an AAF's metadata for the arrangement, and the
// merged projects and manifest of the analysed AAFs. Pure.
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangeEntry.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangePlan.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFMerger.h"

#include "KadroShared/Models/MultiAAF/MultiAAFManifest.h"
#include "KadroShared/Models/Project/Project.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "KadroShared/Models/Settings/CategorySettings.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class MultiAAFAssembly {
public:
    // One AAF that the analysis could read.
    struct Analyzed {
        MultiAAFArrangeEntry entry;
        Project original;
        Project classified; // same clip ids as `original`
        std::vector<std::string> rawTrackNames;
    };

    struct Result {
        Project project;  // classified, in category order when consolidated
        Project original; // unclassified, always laid out per AAF
        MultiAAFManifest manifest;
    };

    // None when the payload has no usable sample rate or duration (not above 0, not finite, or beyond
    // 64 bits of samples).
    static std::optional<MultiAAFArrangeEntry::Metadata> metadata(const morvane::AAFSessionPayload& of,
                                                                  std::int64_t sizeBytes);

    // None without an analysed AAF. `plan.entries` is not read: the entries come with the analysed AAFs.
    static std::optional<Result> assemble(const std::vector<Analyzed>& analyzed, const MultiAAFArrangePlan& plan,
                                          const CategorySettings& settings);

    // `entry`'s start at `sourceRate` moved to the target rate and onto a frame boundary of the target
    // frame rate, within 0 ... 4147200000: the fields of the label the entry shows (drop-frame when it counts
    // drop frame), which the import counts as the session's label.
    static std::int64_t targetStart(const MultiAAFArrangeEntry& entry, std::int64_t sourceRate,
                                    const MultiAAFArrangePlan& plan);
    // The label targetStart's fields are of, drop-frame when the entry counts drop frame.
    static TimecodeLabel targetLabel(const MultiAAFArrangeEntry& entry, std::int64_t sourceRate,
                                     const MultiAAFArrangePlan& plan);
    // Where the host places that label at the target rates: the merged timeline counts real time, as the
    // clips after each start do.
    static std::int64_t realStart(const MultiAAFArrangeEntry& entry, std::int64_t sourceRate,
                                  const MultiAAFArrangePlan& plan);
    // realStart converted back to `sourceRate`: where the merger places an AAF of that rate.
    static std::int64_t sourceStart(const MultiAAFArrangeEntry& entry, std::int64_t sourceRate,
                                    const MultiAAFArrangePlan& plan);
    // The merger's entry of `project`, the AAF of `entry`.
    static MultiAAFMerger::Entry mergerEntry(const Project& project, const MultiAAFArrangeEntry& entry,
                                             const MultiAAFArrangePlan& plan);
};

} // namespace kadro
