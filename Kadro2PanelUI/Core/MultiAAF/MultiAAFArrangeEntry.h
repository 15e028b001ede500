#pragma once
// One AAF on the timeline of a multi-AAF arrangement: what was read from it and where it starts.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

struct MultiAAFArrangeEntry {
    // Read once from the file, never changed afterwards.
    struct Metadata {
        std::int64_t durationSamples = 0;
        std::int64_t sampleRate = 1;
        double frameRate = 25;
        std::int64_t trackCount = 0;
        std::int64_t clipCount = 0;
        std::int64_t sizeBytes = 0; // 0 when the file's attributes were unreadable
        std::string startTimecode = "00:00:00:00";

        bool operator==(const Metadata&) const = default;
    };

    // How the start follows the entries before it when the arrangement is relinked.
    enum class LinkMode { manual, chain, stack };

    Uuid id;
    std::string path;
    std::string name; // the last component of `path`
    Metadata metadata;
    std::int64_t startSample = 0; // at the entry's own sample rate
    LinkMode linkMode = LinkMode::manual;
    // Its labels count drop frame on the arrangement's timeline: its AAF's start or the session's start
    // is a drop-frame label, at a rate that has drop-frame counting. Only labels that exist are shown.
    bool dropFrame = false;

    // Whether labels at `m`'s rate count drop frame with its AAF's start, or a session starting at
    // `sessionStart`, written in drop-frame form.
    static bool countsDropFrame(const Metadata& m, const std::optional<std::string>& sessionStart);

    // Where the entry ends on the timeline, at its own sample rate. At 23.976 and 29.97 without drop
    // frame (neither its AAF's nor the session's) a label second lasts 1.001 s: the duration runs from where
    // the session places the start's label, and the end is the label of the frame holding that point.
    // Elsewhere, start plus duration.
    std::int64_t endSample() const;

    bool operator==(const MultiAAFArrangeEntry&) const = default;
};

template <> struct EnumTexts<MultiAAFArrangeEntry::LinkMode> {
    using L = MultiAAFArrangeEntry::LinkMode;
    static constexpr auto table = textTable<L>({{L::manual, "manual"}, {L::chain, "chain"}, {L::stack, "stack"}});
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFArrangeEntry::Metadata>& r);
template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFArrangeEntry>& r);

} // namespace kadro

template <> struct std::hash<kadro::MultiAAFArrangeEntry::Metadata> {
    std::size_t operator()(const kadro::MultiAAFArrangeEntry::Metadata& m) const noexcept;
};
template <> struct std::hash<kadro::MultiAAFArrangeEntry> {
    std::size_t operator()(const kadro::MultiAAFArrangeEntry& e) const noexcept;
};
