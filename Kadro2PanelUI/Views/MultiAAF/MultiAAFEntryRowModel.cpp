#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFEntryRowModel.h"

#include "Kadro2PanelUI/Views/Analysis/AnalysisInfoRows.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <fmt/format.h>

namespace kadro {
namespace {

// A position as timecode at the entry's own rates; a rate of 0 shows zero.
std::string timecodeOf(std::int64_t samples, const MultiAAFArrangeEntry::Metadata& m) {
    if (m.sampleRate < 1) return TimecodeLabel{}.formatted();
    return TimecodeLabel::of(samples, m.sampleRate, m.frameRate).formatted();
}

} // namespace

std::string MultiAAFEntryRowModel::numberText() const {
    return fmt::format("{:02d}", number);
}

std::string MultiAAFEntryRowModel::infoLine() const {
    const auto& m = entry.metadata;
    return fmt::format("{:.1f} MB \u00b7 {} tracks \u00b7 {} clips", double(m.sizeBytes) / 1048576.0, m.trackCount,
                       m.clipCount);
}

std::string MultiAAFEntryRowModel::durationText() const {
    return timecodeOf(entry.metadata.durationSamples, entry.metadata);
}

std::string MultiAAFEntryRowModel::startText() const {
    return timecodeOf(entry.startSample, entry.metadata);
}

std::string MultiAAFEntryRowModel::frameRateText() const {
    return AnalysisInfoRows::frameRateText(entry.metadata.frameRate);
}

std::optional<std::string> MultiAAFEntryRowModel::overlapText() const {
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
