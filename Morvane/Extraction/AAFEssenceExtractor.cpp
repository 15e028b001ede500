/*
 * Produces audio files in three separate operations: embedded streams copied from the container,
 * merged clips joined by ffmpeg, and linked media handed on to ExternalMedia. The embedded copy
 * pairs each essence storage with its owner's mob ID, chooses a head from the stream's first bytes
 * or the mob's descriptor, and passes the rest through OutputFile. The merge looks its pieces up
 * in an essence map, so that map has to be filled beforehand. The operations share one
 * ExtractionFailures for trouble with single files, while cancellation travels as an exception.
 */
#include "Morvane/Extraction/AAFEssenceExtractor.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "Morvane/Extraction/ExternalMedia.h"
#include "Morvane/Extraction/ExtractionCancelled.h"
#include "Morvane/Extraction/MobIDTail.h"
#include "Morvane/Extraction/OutputFile.h"
#include "Morvane/Extraction/ParallelJobs.h"
#include "Morvane/Extraction/ParallelResults.h"
#include "Morvane/Extraction/WAVWriter.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/Session/ClipEssence.h"

#include "KadroShared/Core/Utils/AtomicFile.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory_resource>
#include <numeric>
#include <optional>

namespace fs = std::filesystem;

namespace morvane {
namespace {

// Shorter mob ID texts get no neighbour IDs: offsetMobID turns them down and extractEmbedded does
// not ask.
constexpr std::size_t fullMobIDLength = 64;

// What a mob's descriptor says about its raw essence.
struct DescriptorFormat {
    // The defaults also serve a mob without a descriptor entry: its raw PCM is labelled 48000 Hz,
    // 24-bit mono.
    std::uint32_t sampleRate = 48000;
    std::uint16_t bits = 24;
    std::uint16_t channels = 1;
};
using DescriptorFormats = std::unordered_map<std::string, DescriptorFormat>;

// Reads numerator and denominator as two consecutive 32-bit words and drops the fraction of their
// quotient, so 96000/2 gives 48000 and 30000/1001 gives 29. A missing property or a read that
// throws gives the default.
std::uint32_t descriptorRate(const AAFObject& descriptor) {
    auto reader = descriptor.properties().reader(pid::soundAudioSamplingRate);
    if (!reader) return 48000;
    try {
        const auto numerator = static_cast<std::int32_t>(reader->readU32());
        const auto denominator = static_cast<std::int32_t>(reader->readU32());
        if (denominator == 0) return 48000;
        // Dividing as doubles keeps -2^31 over -1 from overflowing a signed 32-bit integer; it
        // gives 2147483648, which the unsigned result can hold.
        const double rate = std::trunc(double(numerator) / double(denominator));
        // A negative or oversized quotient is no rate: the default stands in.
        if (!(rate >= 0.0 && rate <= double(std::numeric_limits<std::uint32_t>::max()))) return 48000;
        return static_cast<std::uint32_t>(rate);
    } catch (const std::exception&) {
        return 48000;
    }
}

// Clamps where a plain cast would wrap: 65537 becomes 65535, not 1. A negative value becomes 0,
// which essenceFileHead refuses for raw PCM.
std::uint16_t clamped16(std::optional<std::int64_t> value, std::uint16_t fallback) {
    if (!value) return fallback;
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(*value, 0, 65535));
}

// Keys are made by the same mobIDString that essenceStream uses, which is what lets
// extractEmbedded match a stream to its descriptor. If two mobs carry the same ID, the later in
// storage order wins.
DescriptorFormats descriptorFormats(const AAFFile& aaf) {
    DescriptorFormats formats;
    for (const auto& mob : aaf.mobsInStorageOrder()) {
        const auto id = mob.properties().view(pid::mobMobID);
        if (!id) continue;
        const auto descriptor = mob.strongRefChild(pid::sourceMobEssenceDescription);
        if (!descriptor) continue;
        formats[AAFClipParser::mobIDString(*id)] = {descriptorRate(*descriptor),
                                                    clamped16(descriptor->integer(pid::soundQuantizationBits), 24),
                                                    clamped16(descriptor->integer(pid::soundChannels), 1)};
    }
    return formats;
}

bool isContainerWrapped(const Bytes& head) {
    // A stream too short to hold the four-byte mark is treated as raw.
    if (head.size() < 4) return false;
    const std::string_view text(reinterpret_cast<const char*>(head.data()), 4);
    return text == "RIFF" || text == "FORM";
}

// Pieces copied from the container at once: contiguous sectors up to this many bytes.
constexpr std::uint64_t copyBufferBytes = 1 << 20;

// A sector of an essence stream that the container cannot give back.
struct UnreadableEssence : std::exception {};

// One embedded essence stream, read straight from the container a piece at a time, so a stream of
// gigabytes never sits in memory. Its length is its stated size cut to what its chain holds.
class EssenceStream {
public:
    // A stream below the mini-stream cutoff is loaded whole; for a larger one only the list of
    // sectors is kept. With 512-byte sectors, a stated size of 5000 over a chain of 9 sectors
    // gives a length of 4608.
    EssenceStream(const CFBFile& cfb, const CFBDirectoryEntry& entry) : cfb_(cfb), entry_(entry) {
        if (entry.byteSize < static_cast<std::uint64_t>(cfb.header().miniStreamCutoff)) {
            small_ = cfb.streamBytes(entry);
            length_ = small_.size();
        } else {
            chain_ = cfb.followChain(entry.startSector);
            length_ = std::min<std::uint64_t>(entry.byteSize, chain_.size() * sectorSize());
        }
    }

    std::uint64_t length() const { return length_; }
    Bytes head(std::int64_t count) const { return cfb_.streamPrefix(entry_, count); }

    // Hands `sink` the stream's bytes in order; throws UnreadableEssence when a read fails.
    void copyTo(const OutputFile::Sink& sink, const kadro::CancelToken& cancel) const {
        throwIfCancelled(cancel);
        // Without a chain, the stream is the small one already in memory, or an empty one, and
        // goes out in a single piece.
        if (chain_.empty()) return sink(small_);
        Bytes buffer;
        std::uint64_t remaining = length_;
        for (std::size_t i = 0; i < chain_.size() && remaining > 0;) {
            throwIfCancelled(cancel);
            std::size_t run = 1;
            // A run grows while the next link in the chain is also the next sector on disk and the
            // bytes still fit the buffer limit. The chain 7, 8, 9, 20 is read as a run of three
            // and a run of one.
            while (i + run < chain_.size() && chain_[i + run] == chain_[i] + run && (run + 1) * sectorSize() <= copyBufferBytes)
                ++run;
            // The last run is cut to the bytes left, so the padding of the final sector stays out:
            // 5000 bytes in ten adjoining 512-byte sectors are read as 5000, not 5120.
            buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(run * sectorSize(), remaining)));
            try {
                // The header takes the first sector's place, so sector 3 of 512 bytes begins at
                // byte 2048. The sector number is widened first to keep offsets beyond 32 bits
                // intact.
                cfb_.source().read(buffer, (static_cast<std::int64_t>(chain_[i]) + 1) * cfb_.header().sectorSize);
            } catch (const std::exception&) {
                // A type of its own lets extractEmbedded tell a bad read, which costs one file,
                // from an error in the sink, which is outside this try and ends the extraction.
                throw UnreadableEssence();
            }
            sink(buffer);
            remaining -= buffer.size();
            i += run;
        }
    }

private:
    std::uint64_t sectorSize() const { return static_cast<std::uint64_t>(cfb_.header().sectorSize); }

    // Held by reference, so the container has to outlive the stream; the directory entry is a
    // copy.
    const CFBFile& cfb_;
    const CFBDirectoryEntry entry_;
    Bytes small_;
    std::vector<std::uint32_t> chain_;
    std::uint64_t length_ = 0;
};

// What goes before the stream in its file: nothing for a RIFF or FORM stream, a WAV header made
// from the descriptor for raw PCM; no file at all for raw PCM that no WAV header can describe.
std::optional<Bytes> essenceFileHead(const EssenceStream& stream, const DescriptorFormat& format) {
    if (isContainerWrapped(stream.head(4))) return Bytes{};
    // The length is tested before it is narrowed to 32 bits for the header below.
    if (format.bits == 0 || format.channels == 0 || stream.length() > WAVWriter::maxDataSize) return std::nullopt;
    try {
        const auto header =
            WAVWriter::header(std::uint32_t(stream.length()), format.sampleRate, format.bits, format.channels);
        return Bytes(header.begin(), header.end());
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// "%03d" of a count.
std::string threeDigits(std::size_t number) {
    char text[32];
    // Three digits are the least, not the most: 7 gives 007 and 1234 stays 1234.
    std::snprintf(text, sizeof text, "%03zu", number);
    return text;
}

// The storages of the content storage whose names begin with "EssenceData-", in tree order.
std::vector<CFBFile::Child> essenceDataEntries(const AAFFile& aaf, const CFBFile& cfb) {
    std::vector<CFBFile::Child> entries;
    const auto content = aaf.header() ? aaf.header()->strongRefChild(pid::headerContent) : std::nullopt;
    if (!content) return entries;
    // The order matters: an entry's position in this list becomes the number in its file's name.
    for (const auto& child : cfb.childrenInTreeOrder(content->dirIndex()))
        if (child.entry.type == CFBDirectoryEntry::EntryType::storage && child.entry.name.starts_with("EssenceData-"))
            entries.push_back(child);
    return entries;
}

// The owning mob's ID text and the sample stream's entry of an essence-data storage.
std::optional<std::pair<std::string, CFBDirectoryEntry>> essenceStream(const CFBFile& cfb,
                                                                        const CFBFile::Child& entry) {
    // Each part that is absent or unusable ends in nullopt, on which extractEmbedded goes on to
    // the next storage.
    const auto properties = cfb.child(entry.index, "properties");
    if (!properties) return std::nullopt;
    // Declared ahead of the table that is parsed with it, so it is destroyed after the table. The
    // owner's ID leaves this function as text of its own.
    std::pmr::monotonic_buffer_resource memory;
    std::optional<PropertyTable> table;
    try {
        table = PropertyTable::parse(cfb.streamBytes(properties->entry), memory);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const auto ownerID = table ? table->view(pid::essenceDataMobID) : std::nullopt;
    if (!ownerID) return std::nullopt;
    const auto data = cfb.child(entry.index, "Data-2702");
    if (!data || data->entry.type != CFBDirectoryEntry::EntryType::stream) return std::nullopt;
    return std::pair{AAFClipParser::mobIDString(*ownerID), data->entry};
}

// One merged clip to join: its pieces' files with their ranges, in piece order.
struct MergeJob {
    // The clip's track and clip index, under which mergedClipFiles returns the joined file.
    TrackClip key;
    std::vector<fs::path> inputs;
    std::vector<AAFEssenceExtractor::SampleRange> ranges;
    // Empty when the clip states no overlaps.
    std::vector<std::int64_t> overlaps;
    int rate = 0;
    std::string name;
};

// The job for a clip of several pieces. Each piece is paired with its own range: a piece without
// a range or without a file would shift every later range onto the wrong file, so such a clip
// gets no job.
std::optional<MergeJob> mergeJob(const AAFClipParser::Clip& clip, TrackClip key,
                                 const AAFEssenceExtractor::EssenceMap& essenceMap, const MobReferenceMaps& maps) {
    if (!clip.mergedMobIDs || clip.mergedMobIDs->size() < 2) return std::nullopt;
    auto ids = *clip.mergedMobIDs;
    // The per-channel IDs take over only when there is exactly one for each piece, since the
    // ranges are matched to IDs by position.
    if (clip.mergedChannelMobIDs && clip.mergedChannelMobIDs->size() == ids.size()) ids = *clip.mergedChannelMobIDs;
    const auto ranges = clip.mergedClipRanges.value_or(std::vector<AAFEssenceExtractor::SampleRange>{});
    // Surplus ranges are accepted and cut off when the job is built; too few reject the clip. The
    // rate is bounded because the job stores it as an int.
    if (ranges.size() < ids.size() || clip.sampleRate <= 0 || clip.sampleRate > std::numeric_limits<int>::max())
        return std::nullopt;
    std::vector<fs::path> inputs;
    for (std::size_t k = 0; k < ids.size(); ++k) {
        // The end of the piece's range tells the lookup how many samples the file needs: (1000,
        // 500) asks for 1500. A sum that overflows is passed as 0.
        const std::int64_t needed = kadro::checkedAdd(ranges[k].first, ranges[k].second).value_or(0);
        auto file = AAFEssenceExtractor::resolveMobToFile(ids[k], essenceMap, maps, needed);
        if (!file) return std::nullopt;
        inputs.push_back(std::move(*file));
    }
    return MergeJob{key,
                    std::move(inputs),
                    {ranges.begin(), ranges.begin() + std::ptrdiff_t(ids.size())},
                    clip.mergedOverlaps.value_or(std::vector<std::int64_t>{}),
                    int(clip.sampleRate),
                    AAFEssenceExtractor::sanitize(clip.name)};
}

// The text as UTF-16; ill-formed bytes become U+FFFD.
std::u16string utf16(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    // This first call only measures. With no buffer it sets `length` and leaves an overflow error
    // in `status`, which has to be cleared because ICU functions do nothing when entered with a
    // failure.
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), std::int32_t(text.size()), 0xFFFD, nullptr, &status);
    std::u16string out(std::size_t(length), u'\0');
    status = U_ZERO_ERROR;
    // The buffer leaves no room for a terminator. ICU reports that as a warning, which U_FAILURE
    // does not count.
    u_strFromUTF8WithSub(out.data(), length, &length, text.data(), std::int32_t(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    return out;
}

// U16_NEXT advances `i` by one or two units, hence the loop without an increment. An unpaired
// surrogate has no UTF-8 form and is left out.
void appendUTF8(std::string& out, std::u16string_view units) {
    for (std::size_t i = 0; i < units.size();) {
        UChar32 c = 0;
        U16_NEXT(units.data(), i, units.size(), c);
        char buffer[4];
        std::int32_t length = 0;
        UBool failed = false;
        U8_APPEND(reinterpret_cast<std::uint8_t*>(buffer), length, 4, c, failed);
        if (!failed) out.append(buffer, std::size_t(length));
    }
}

// Judges a character by its first code point, so an "e" followed by a combining accent counts as a
// letter and keeps its accent. The view must not be empty.
bool isLetterOrNumber(std::u16string_view character) {
    std::size_t offset = 0;
    UChar32 first = 0;
    U16_NEXT(character.data(), offset, character.size(), first);
    return (U_GET_GC_MASK(first) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

} // namespace

// The failure list sits behind a shared pointer, so the const operations can still add to it.
AAFEssenceExtractor::AAFEssenceExtractor(std::shared_ptr<const CFBFile> cfb, fs::path fileURL, fs::path outputDir,
                                         FFmpegRunner ffmpeg)
    : cfb_(std::move(cfb)), fileURL_(std::move(fileURL)), outputDir_(std::move(outputDir)),
      ffmpeg_(std::move(ffmpeg)), failures_(std::make_shared<ExtractionFailures>()) {}

AAFEssenceExtractor::EssenceMap AAFEssenceExtractor::extractEmbedded(const AAFFile& aaf,
                                                                     const kadro::CancelToken& cancel) const {
    // Made before the search for entries, so the folder exists even if nothing is embedded.
    fs::create_directories(outputDir_);
    EssenceMap written;
    const auto entries = essenceDataEntries(aaf, *cfb_);
    if (entries.empty()) return written;
    const auto formats = descriptorFormats(aaf);

    std::vector<fs::path> files;
    try {
        // Positions also count storages that yield no file, so the numbers can have gaps: if the
        // second of three is passed over, the names carry 000 and 002.
        for (std::size_t position = 0; position < entries.size(); ++position) {
            const auto essence = essenceStream(*cfb_, entries[position]);
            if (!essence) continue;
            const auto& [mobID, entry] = *essence;
            // The path is built before the stream is opened, so that a damaged stream can be noted
            // under the name its file would have had.
            const auto file =
                outputDir_ / ("essence_" + threeDigits(position) + "_" + mobID.substr(0, 32) + ".wav");
            std::optional<EssenceStream> stream;
            std::optional<Bytes> head;
            try {
                stream.emplace(*cfb_, entry);
                // An empty stream is passed over without being noted as damaged.
                if (stream->length() == 0) continue;
                const auto found = formats.find(mobID);
                head = essenceFileHead(*stream, found != formats.end() ? found->second : DescriptorFormat{});
            } catch (const std::exception&) {
                failures_->noteDamagedStream(file);
                continue;
            }
            if (!head) continue;

            try {
                // A WAV header already states the data size, so copyTo has to deliver exactly
                // length() bytes after it.
                OutputFile::write(file, [&](const OutputFile::Sink& sink) {
                    sink(*head);
                    stream->copyTo(sink, cancel);
                });
            } catch (const UnreadableEssence&) {
                failures_->noteDamagedStream(file);
                continue;
            }
            // The list serves the clean-up on cancellation. The map could not: a second stream of
            // the same mob replaces the first one's entry, though both files exist.
            files.push_back(file);
            written[mobID] = file;
            // An ID ending in 0x10 also answers for 0x12 and 0x0E. These entries replace earlier
            // ones under the same IDs, and later streams can replace them in turn.
            if (mobID.size() >= fullMobIDLength) {
                for (const std::int32_t delta : {2, -2})
                    if (auto neighbour = offsetMobID(mobID, delta)) written[*neighbour] = file;
            }
        }
    } catch (...) {
        // Only cancellation removes the finished files; after another error they stay in the
        // folder.
        if (!isCancellation(std::current_exception())) throw;
        for (const auto& file : files) {
            // An error while removing a file is dropped so that the cancellation itself reaches
            // the caller.
            std::error_code ignored;
            fs::remove(file, ignored);
        }
        throw;
    }
    return written;
}

namespace {

// Joins one merged clip's pieces into a temporary file of `outputDir`, left in `output`; false when
// the file cannot be made or ffmpeg fails.
asio::awaitable<bool> joinPieces(const MergeJob& job, const fs::path& outputDir, const FFmpegRunner& ffmpeg,
                                 std::optional<kadro::AtomicFile>& output, ExtractionFailures& failures) {
    // Failures are noted under a name without a number, because numbers are given out only when
    // files are published.
    const auto named = outputDir / ("essence_merged_" + job.name + ".wav");
    std::exception_ptr failure;
    try {
        // Made inside the try, so a temporary file that cannot be created costs this clip alone.
        output.emplace(outputDir / "essence_merged.wav");
        auto joining =
            ffmpeg.concatenateAudio(job.inputs, job.ranges, job.overlaps, job.rate, output->temporaryPath());
        co_await std::move(joining);
        // ffmpeg can finish without an error and still leave nothing, so an empty file counts as a
        // failure.
        if (!OutputFile::isEmpty(output->temporaryPath())) co_return true;
        failures.noteEmpty(named);
        co_return false;
    } catch (...) {
        failure = std::current_exception();
    }
    // Cancellation has to leave the coroutine to end the whole run; other failures stop here as a
    // note and a false result.
    if (isCancellation(failure)) std::rethrow_exception(failure);
    failures.note(named, failure);
    co_return false;
}

} // namespace

asio::awaitable<AAFEssenceExtractor::MergedFiles>
AAFEssenceExtractor::mergedClipFiles(const std::vector<AAFClipParser::Track>& tracks,
                                     const EssenceMap& essenceMap, const MobReferenceMaps& maps) const {
    // The error is dropped because only a cancellation may leave this operation as an exception.
    std::error_code ignored;
    fs::create_directories(outputDir_, ignored);

    std::vector<MergeJob> jobs;
    for (std::size_t t = 0; t < tracks.size(); ++t)
        for (std::size_t c = 0; c < tracks[t].clips.size(); ++c)
            if (auto job = mergeJob(tracks[t].clips[c], TrackClip{std::int64_t(t), std::int64_t(c)}, essenceMap, maps))
                jobs.push_back(std::move(*job));

    // Each join fills a temporary file that is named once every join is done, or removed.
    std::vector<std::optional<kadro::AtomicFile>> outputs(jobs.size());
    std::vector<std::size_t> keys(jobs.size());
    std::iota(keys.begin(), keys.end(), std::size_t{0});
    ParallelResults<bool> succeeded(jobs.size());
    // Each join refers to its job and its output slot in place, so neither vector may change size
    // until the run has been awaited.
    auto joining = ParallelJobs::run(keys, [&](std::size_t j) {
        return succeeded.setWhenDone(j, joinPieces(jobs[j], outputDir_, ffmpeg_, outputs[j], *failures_));
    });
    // Every job catches its own failure; only a cancellation ends the run early.
    co_await std::move(joining);

    MergedFiles merged;
    std::size_t published = 0;
    // Files are named in job order, by track and then clip, whatever order the joins finished in.
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        if (!succeeded.get(j).value_or(false)) continue;
        // The number keeps two clips with the same sanitized name from sharing a file.
        const auto final =
            outputDir_ / OutputFile::fittedName("essence_merged_" + threeDigits(published) + "_" + jobs[j].name, ".wav");
        try {
            OutputFile::commit(*outputs[j], final);
        } catch (const fs::filesystem_error&) {
            failures_->note(final, std::current_exception());
            continue;
        }
        merged[jobs[j].key] = final;
        // Reached only after a successful commit, so the numbers have no gaps: if the second of
        // three jobs fails, the others get 000 and 001.
        ++published;
    }
    co_return merged;
}

asio::awaitable<AAFEssenceExtractor::EssenceMap> AAFEssenceExtractor::extractExternal(
    const AAFFile& aaf, const MobReferenceMaps& maps, std::set<std::string> clipMobIDs, bool trimToUsage,
    TrimRanges trimRanges, std::int64_t sampleRate, kadro::Executor pool) const {
    const ExternalMedia media(fileURL_, outputDir_, ffmpeg_, failures_);
    std::optional<TrimRanges> ranges;
    // Without `trimToUsage` the optional stays empty and the given ranges go unused.
    if (trimToUsage) ranges = std::move(trimRanges);
    auto bringing =
        media.bringIn(aaf, maps, std::move(clipMobIDs), std::move(ranges), sampleRate, std::move(pool));
    // Awaited here, not returned as it is, because `media` lives in this coroutine's frame and has
    // to last until the work ends.
    co_return co_await std::move(bringing);
}

std::optional<fs::path> AAFEssenceExtractor::resolveMobToFile(const std::string& mobID, const EssenceMap& essenceMap,
                                                              const MobReferenceMaps& maps,
                                                              std::int64_t neededSamples) {
    return ClipEssence::lookupMob(mobID, neededSamples, essenceMap, maps);
}

std::optional<std::string> AAFEssenceExtractor::offsetMobID(const std::string& mobID, std::int32_t delta) {
    if (mobID.size() < fullMobIDLength) return std::nullopt;
    const auto tail = MobIDTail::read(mobID);
    if (!tail) return std::nullopt;
    // A negative delta works through unsigned wrap-around: -2 is added as 0xFFFFFFFE, which turns
    // a tail of 1 into 0xFFFFFFFF.
    return MobIDTail::replaced(mobID, *tail + std::uint32_t(delta));
}

std::string AAFEssenceExtractor::sanitize(std::string_view text) {
    const auto units = utf16(text);
    // No units means empty text or a failed conversion. The fallback gives one underscore per
    // byte, so empty text stays empty.
    if (units.empty()) return std::string(text.size(), '_');
    UErrorCode status = U_ZERO_ERROR;
    // Walks whole user-perceived characters, so an emoji built from several code points becomes
    // one underscore, and "Mix 1/é" becomes "Mix_1_é". The iterator reads `units` in place, so the
    // string must stay unchanged until the close.
    UBreakIterator* breaks = ubrk_open(UBRK_CHARACTER, "", units.data(), std::int32_t(units.size()), &status);
    if (U_FAILURE(status)) return std::string(text.size(), '_');
    std::string out;
    for (std::int32_t start = ubrk_first(breaks), end = ubrk_next(breaks); end != UBRK_DONE;
         start = end, end = ubrk_next(breaks)) {
        const std::u16string_view character(units.data() + start, std::size_t(end - start));
        const bool keep = character == u"_" || character == u"-" || character == u"." || isLetterOrNumber(character);
        if (keep)
            appendUTF8(out, character);
        else
            out += '_';
    }
    ubrk_close(breaks);
    return out;
}

} // namespace morvane
