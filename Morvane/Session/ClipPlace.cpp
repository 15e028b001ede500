#include "Morvane/Session/ClipPlace.h"

#include "Morvane/Models/AAFSessionKeys.h"
#include "Morvane/Session/ClipNamer.h"
#include "Morvane/Session/ImportHints.h"
#include "Morvane/Session/TextMembers.h"

#include <span>
#include <vector>

namespace morvane {

namespace {

using Keys = AAFSessionKeys;
using Metadata = ClipPlace::Metadata;
using Record = AAFSessionPayload::Clip;

// The clip's metadata: the WAV's keys in place of the clip's own; none when both are empty. Only
// when both have keys are they merged, into `merged`.
const Metadata* metadataOf(const Metadata* wavKeys, const Metadata* own, Metadata& merged) {
    const bool wav = wavKeys && !wavKeys->empty();
    const bool clip = own && !own->empty();
    if (!wav || !clip) return wav ? wavKeys : clip ? own : nullptr;
    merged = *wavKeys;
    merged.insert(own->begin(), own->end());
    return &merged;
}

// Where the clip's media comes from and where it goes, made in one allocation.
std::string importNotes(bool embedded, const std::string& sourceFile, const std::string& startTimecode) {
    constexpr std::string_view extracted = "Embedded audio extracted from AAF, place at ";
    constexpr std::string_view required = "External media file required: ";
    constexpr std::string_view placed = ", place at ";
    std::string notes;
    notes.reserve(extracted.size() + sourceFile.size() + startTimecode.size());
    if (embedded) {
        notes += extracted;
    } else {
        notes += required;
        notes += sourceFile;
        notes += placed;
    }
    notes += startTimecode;
    return notes;
}

// The document's own members of a clip, which only its text holds.
struct OwnValues {
    DocumentTiming::ClipTimes times;
    ImportHints hints;
    bool trimmed;
    bool embedded;
};

// Fills the record from the table: its fields, none of the document's own.
struct RecordFiller {
    Record& out;

    template <class M, class V> void field(std::string_view, M Record::*member, const V& value) {
        assign(out.*member, value);
    }
    template <class M, class V> void shownNull(std::string_view, M Record::*member, const V& value) {
        out.*member = value;
    }
    template <class Get> void own(std::string_view, Get) {}

private:
    template <class M, class V> static void assign(M& into, const V& value) { into = value; }
    static void assign(std::optional<std::vector<std::string>>& into, std::span<const std::string> items) {
        into.emplace(items.begin(), items.end());
    }
};

// Writes the table as the clip's object's members, in its order, which is the keys' sorted order.
struct MemberWriter {
    TextMembers& out;
    const OwnValues& values;

    template <class M, class V> void field(std::string_view key, M Record::*, const V& value) {
        out.member(key, value);
    }
    template <class M, class V> void shownNull(std::string_view key, M Record::*, const V& value) {
        out.memberOrNull(key, value);
    }
    template <class Get> void own(std::string_view key, Get get) { out.member(key, get(values)); }
};

} // namespace

// What the record and the text both take from the clip, made once for either.
struct ClipPlace::Shared {
    const Path* played;
    Metadata merged;
    const Metadata* metadata;
    std::span<const std::string> mediaPaths;

    explicit Shared(const ClipPlace& place)
        : played(place.playedFile()),
          metadata(metadataOf(place.wavKeys, place.clip.metadata ? &*place.clip.metadata : nullptr, merged)),
          mediaPaths(&place.clip.sourceFileName, place.clip.sourceFileName.empty() ? 0 : 1) {}
};

// The clip's members in their keys' sorted order, the one table its record and its text are written
// from: `field` and `shownNull` the record's (with the record's member each fills), `own` the
// document's (seconds, labels, media kind and import hints), which only a text computes.
template <class Visit> void ClipPlace::table(Visit& v, const Shared& s) const {
    v.field(Keys::Clip::channelCount, &Record::channelCount, clip.channelCount);
    v.field(Keys::Clip::index, &Record::index, index);
    v.field(Keys::Clip::name, &Record::name, name);
    v.field(Keys::Clip::durationSamples, &Record::durationSamples, clip.duration);
    v.own(Keys::Clip::durationSeconds, [](const OwnValues& o) { return o.times.durationSeconds; });
    v.own(Keys::Clip::durationTimecode, [](const OwnValues& o) -> auto& { return o.times.durationTimecode; });
    if (s.played) {
        v.own(Keys::Clip::extractedEssenceFile, [&s](const OwnValues&) { return s.played->filename().native(); });
        v.field(Keys::Clip::extractedEssencePath, &Record::extractedEssencePath, s.played->native());
    }
    v.own(Keys::Clip::isTrimmed, [](const OwnValues& o) { return o.trimmed; });
    v.own(Keys::Clip::mediaReferenceType,
          [](const OwnValues& o) { return o.embedded ? "EmbeddedEssence" : "ExternalReference"; });
    if (clip.mergedClipRanges)
        v.own(Keys::Clip::mergedClipRanges, [this](const OwnValues&) -> auto& { return *clip.mergedClipRanges; });
    if (clip.mergedMobIDs) v.field(Keys::Clip::mergedMobIDs, &Record::mergedMobIDs, *clip.mergedMobIDs);
    if (clip.mergedOverlaps)
        v.own(Keys::Clip::mergedOverlaps, [this](const OwnValues&) -> auto& { return *clip.mergedOverlaps; });
    if (s.metadata) v.field(Keys::Clip::metadata, &Record::metadata, *s.metadata);
    v.shownNull(Keys::Clip::mobID, &Record::mobID, clip.mobID);
    v.field(Keys::Clip::originalName, &Record::originalName, ClipNamer::baseNameView(clip));
    v.field(Keys::Clip::originalMediaPaths, &Record::originalMediaPaths, s.mediaPaths);
    v.own(Keys::Clip::originalSourceInSeconds, [](const OwnValues& o) { return o.times.sourceInSeconds; });
    v.own(Keys::Clip::originalSourceInTimecode, [](const OwnValues& o) -> auto& { return o.times.sourceInTimecode; });
    v.own(Keys::Clip::proToolsImport, [](const OwnValues& o) -> auto& { return o.hints; });
    v.shownNull(Keys::Clip::sourceChannel, &Record::sourceChannel, clip.sourceMobSlotID);
    v.shownNull(Keys::Clip::sourceChannelMedia, &Record::sourceChannelMedia, clip.channelMediaPath);
    v.field(Keys::Clip::sourceInPoint, &Record::sourceInSamples, clip.sourceIn);
    v.field(Keys::Clip::sourceOutPoint, &Record::sourceOutSamples, clip.sourceOut);
    v.field(Keys::Clip::timelineStartSamples, &Record::timelineStartSamples, clip.startPosition);
    v.own(Keys::Clip::timelineStartSeconds, [](const OwnValues& o) { return o.times.startSeconds; });
    v.own(Keys::Clip::timelineStartTimecode, [](const OwnValues& o) -> auto& { return o.times.startTimecode; });
}

AAFSessionPayload::Clip ClipPlace::record() const {
    Record out;
    RecordFiller filler{out};
    table(filler, Shared(*this));
    return out;
}

void ClipPlace::members(TextMembers& out) const {
    const bool trimmed = cutFile != nullptr;
    auto times = timing.clipTimes(clip.startPosition, clip.duration, clip.sourceIn);
    ImportHints hints{importNotes(essenceFile.has_value(), clip.sourceFileName, times.startTimecode),
                      clip.startPosition, trimmed ? 0 : sourceOffset, trimmed};
    const OwnValues own{std::move(times), std::move(hints), trimmed, essenceFile.has_value()};
    MemberWriter writer{out, own};
    table(writer, Shared(*this));
}

} // namespace morvane
