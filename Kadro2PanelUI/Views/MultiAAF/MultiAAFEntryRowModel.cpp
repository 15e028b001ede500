/*
 * Formats an entry's metadata and placement into the texts and symbol names of its row. Nothing is
 * cached, so each call reflects the entry as it is. Duration and start share one timecode helper,
 * while the frame-rate badge and its tooltip follow the AAF's own start label.
 */
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFEntryRowModel.h"

#include "Kadro2PanelUI/Views/Analysis/AnalysisInfoRows.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisRateNotice.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/Timecode.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <fmt/format.h>

namespace kadro {
namespace {

// A position as timecode at the entry's own rates, drop-frame when its start is; a rate of 0 shows zero.
std::string timecodeOf(std::int64_t samples, const MultiAAFArrangeEntry::Metadata& m, bool dropFrame) {
    // Without a usable sample rate samples cannot be turned into time, so a default label is shown
    // instead.
    if (m.sampleRate < 1) return TimecodeLabel{}.formatted();
    return TimecodeLabel::of(samples, m.sampleRate, AnalysisInfoRows::frameRate(m.frameRate, dropFrame), dropFrame)
        .formatted();
}

} // namespace

std::string MultiAAFEntryRowModel::numberText() const {
    return fmt::format("{:02d}", number);
}

std::string MultiAAFEntryRowModel::infoLine() const {
    const auto& m = entry.metadata;
    // A megabyte is 1024 * 1024 bytes here: 1572864 bytes read as "1.5 MB".
    return fmt::format("{:.1f} MB \u00b7 {} \u00b7 {}", double(m.sizeBytes) / 1048576.0,
                       countText(m.trackCount, "track", "tracks"), countText(m.clipCount, "clip", "clips"));
}

std::string MultiAAFEntryRowModel::durationText() const {
    return timecodeOf(entry.metadata.durationSamples, entry.metadata, countsDropFrame());
}

std::string MultiAAFEntryRowModel::startText() const {
    return timecodeOf(entry.startSample, entry.metadata, countsDropFrame());
}

bool MultiAAFEntryRowModel::countsDropFrame() const {
    // Wider than isDropFrame() on purpose of display: with entry.dropFrame set, an AAF starting at
    // "01:00:00:00" counts its times in drop-frame, yet its badge carries no DF.
    return entry.dropFrame || isDropFrame();
}

bool MultiAAFEntryRowModel::isDropFrame() const {
    return Timecode::saysDropFrame(entry.metadata.startTimecode);
}

std::string MultiAAFEntryRowModel::frameRateText() const {
    return AnalysisInfoRows::shortRateText(entry.metadata.frameRate, isDropFrame());
}

std::string MultiAAFEntryRowModel::frameRateTooltip() const {
    const bool drop = isDropFrame();
    return AnalysisRateNotice::rateText(AnalysisInfoRows::frameRate(entry.metadata.frameRate, drop), drop);
}

std::optional<std::string> MultiAAFEntryRowModel::overlapText() const {
    // Null means no overlap, and the row then creates no warning label. The number is padded to
    // two digits, so 2 becomes "02".
    if (!overlapsWith) return std::nullopt;
    return fmt::format("Overlaps with AAF {:02d}", *overlapsWith);
}

std::string MultiAAFEntryRowModel::linkSymbol() const {
    using L = MultiAAFArrangeEntry::LinkMode;
    switch (entry.linkMode) {
    case L::manual: return "pencil";
    case L::chain: return "link";
    case L::stack: return "square.stack";
    }
    // Reached only by a value outside the enumerators, which then shows the manual symbol; the
    // tooltip is empty in that case.
    return "pencil";
}

std::string MultiAAFEntryRowModel::linkTooltip() const {
    using L = MultiAAFArrangeEntry::LinkMode;
    switch (entry.linkMode) {
    case L::manual: return "Manual timecode";
    case L::chain: return "Chain: starts after the previous AAF";
    case L::stack: return "Stack: same TC as the AAF above (backup)";
    }
    return {};
}

} // namespace kadro
