#pragma once
// The edits of a multi-AAF arrangement: each takes an arrangement, applies one edit and returns the new
// arrangement with every start recomputed. Pure functions; nothing here fails.
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class MultiAAFArranger {
public:
    using Entries = std::vector<MultiAAFArrangeEntry>;
    using LinkMode = MultiAAFArrangeEntry::LinkMode;

    // Positions typed as timecode stay within 0 ... this many samples, whatever the rate.
    static constexpr std::int64_t startBound = 4'147'200'000;

    // One readable file to add.
    struct Addition {
        std::string path;
        MultiAAFArrangeEntry::Metadata metadata;
        bool operator==(const Addition&) const = default;
    };

    // Appends one entry per addition: the first of an empty list at its own start (or the session start
    // when later), every further one chained. `snapToMinute` counts only for an empty arrangement.
    static MultiAAFArrangement adding(const std::vector<Addition>& additions, bool snapToMinute,
                                      const MultiAAFArrangement& to);
    // Moves the entry at `from` to gap `to` (gap g lies just above the entry at g).
    static MultiAAFArrangement reordering(std::int64_t from, std::int64_t to, const MultiAAFArrangement& in);
    static MultiAAFArrangement deleting(const Uuid& id, const MultiAAFArrangement& from);
    // None when `timecode` is no timecode, or a label the entry's drop-frame counting skips; otherwise
    // the entry is manual at that position. A drop-frame entry reads colons as drop-frame.
    static std::optional<MultiAAFArrangement> settingStart(const Uuid& of, std::string_view timecode,
                                                           const MultiAAFArrangement& in);
    static MultiAAFArrangement settingLinkMode(const Uuid& of, LinkMode to, const MultiAAFArrangement& in);

    // Starts recomputed from the link modes: the first entry manual where it is, chained entries after
    // the latest end before them (snapped to whole minutes when asked), stacked ones on the entry above.
    // Chained starts of drop-frame entries snap to the first label of a drop-frame minute.
    static Entries relinked(Entries entries, bool snap);
    // Each entry's drop-frame counting with the session starting at `sessionStartTimecode`.
    static Entries counting(Entries entries, const std::optional<std::string>& sessionStartTimecode);

    // `timecode` in samples at the entry's own rates, within 0 ... startBound; none when it does not parse.
    static std::optional<std::int64_t> samples(std::string_view timecode,
                                               const MultiAAFArrangeEntry::Metadata& at);

private:
    static Entries recalculated(Entries entries, const MultiAAFArrangement& in);
    static MultiAAFArrangement normalizingFrameRate(MultiAAFArrangement arrangement);
    static std::int64_t firstStart(const MultiAAFArrangeEntry& entry,
                                   const std::optional<std::string>& sessionStartTimecode);
};

} // namespace kadro
