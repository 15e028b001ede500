/*
 * Renames audio tracks and shifts start timecodes by overwriting bytes inside the compound file,
 * without rebuilding it. renameTracks reads the source, patches a temporary copy, reads that back
 * and commits it only when the checks pass. Both kinds of change are planned from a parsed view
 * first and written through a StreamPatcher afterwards, so a change that does not fit is refused
 * before its first write. A parsed view does not follow later writes, which is why the container
 * is opened again after them.
 */
#include "Morvane/Writing/AAFWriter.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/CFBStrictCheck.h"
#include "Morvane/CFB/CFBFileByteSource.h"
#include "Morvane/CFB/UTF16Text.h"
#include "Morvane/Domain/TimecodeSlotStart.h"
#include "Morvane/Domain/TrackSlot.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include "Morvane/Session/AAFSessionEngine.h"
#include "Morvane/Writing/PropertyValueLocator.h"
#include "Morvane/Writing/TemporaryCopy.h"
#include <algorithm>

namespace morvane {
namespace {

std::shared_ptr<const CFBFile> openContainer(const std::filesystem::path& url) {
    return std::make_shared<const CFBFile>(std::make_shared<const CFBFileByteSource>(url));
}

std::string notAddressable(std::int64_t index) {
    return "directory entry " + std::to_string(index) + " is not addressable";
}

// One planned write: bytes and the file ranges they fill.
struct Patch {
    Bytes bytes;
    std::vector<ByteRange> ranges;
};

// Planned writes are checked before the first one is made, so a refused change writes nothing.
void addPatch(std::vector<Patch>& plan, Bytes bytes, std::vector<ByteRange> ranges,
              const std::string& whenShort) {
    // The ranges may cover more than the bytes but not less: 12 bytes over ranges of 8 in total
    // are refused with `whenShort`.
    if (coveredLength(ranges) < bytes.size()) throw AAFWriteError::unwritable(whenShort);
    plan.push_back({std::move(bytes), std::move(ranges)});
}

// The start-sector and size fields (bytes 116 to 127) of a directory entry.
void addDirectoryFields(std::vector<Patch>& plan, const CFBFile& cfb, std::int64_t index, std::uint32_t start,
                        std::uint64_t size) {
    const auto entryRanges = cfb.directoryEntryPhysicalRange(index);
    if (entryRanges.empty()) throw AAFWriteError::unwritable(notAddressable(index));
    // Four bytes of start sector at 116, then eight of size at 120, both little-endian.
    Bytes fields(12);
    storeU32LE(fields.data(), start);
    storeU64LE(fields.data() + 4, size);
    // An entry may be split over several file ranges, so the twelve bytes are located through its
    // ranges rather than by adding 116 to one offset.
    addPatch(plan, std::move(fields), rangesWithin(entryRanges, 116, 12), notAddressable(index));
}

Bytes slotNameValue(const std::string& name) {
    auto value = encodeUTF16LE(name);
    if (!value) throw AAFWriteError::unwritable("track name '" + name + "' is not valid UTF-8 text");
    // The value ends in a two-byte zero that counts towards its length: "A1" takes 2 * 2 + 2 = 6
    // bytes.
    value->push_back(0);
    value->push_back(0);
    // The property table stores a length in 16 bits. As the value's size is even, the largest that
    // fits is 65534 bytes: 32766 code units and the terminator.
    if (value->size() > 0xFFFF) throw AAFWriteError::unwritable("track name '" + name + "' is too long");
    return *value;
}

// The stream with every SlotName value replaced.
Bytes rebuiltTable(const Bytes& old, const std::vector<PropertyValueLocator::Entry>& entries,
                   const Bytes& value) {
    // The four-byte table header is kept as it is, which stays right because the number of entries
    // does not change.
    Bytes out(old.begin(), old.begin() + 4);
    for (const auto& e : entries) {
        // Every SlotName record gets the new length, duplicates included, so the result does not
        // depend on which of them a reader takes.
        const auto length = e.pid == pid::mobSlotSlotName ? value.size() : static_cast<std::size_t>(e.length);
        const std::size_t at = out.size();
        out.resize(at + 6);
        storeU16LE(out.data() + at, e.pid);
        storeU16LE(out.data() + at + 2, e.format);
        storeU16LE(out.data() + at + 4, static_cast<std::uint16_t>(length));
    }
    // The index holds no offsets: a value is found by adding up the lengths before it. The values
    // must therefore follow the whole index in entry order. With 3 entries the index ends at 4 + 3
    // * 6 = 22, where the first value begins.
    for (const auto& e : entries) {
        if (e.pid == pid::mobSlotSlotName) {
            out.insert(out.end(), value.begin(), value.end());
        } else {
            const auto first = old.begin() + e.offset;
            out.insert(out.end(), first, first + e.length);
        }
    }
    return out;
}

// Mini sectors for a stream that grows: its chain extended by sectors nobody else uses.
void planMiniGrowth(std::vector<Patch>& plan, const CFBFile& cfb, std::int32_t entryIndex,
                    const CFBDirectoryEntry& entry, const Bytes& stream, const std::string& newName) {
    const auto m = static_cast<std::uint64_t>(cfb.header().miniSectorSize);
    // Rounds up to whole mini sectors: with 64-byte sectors, 130 bytes need (130 + 63) / 64 = 3.
    const std::uint64_t newSectors = (stream.size() + m - 1) / m;
    auto chain = cfb.miniChain(entry);
    // Counted against the chain's real length, not the old size, and signed because the chain may
    // already be long enough. A need below 1 is refused too: the caller comes here only when the
    // present layout falls short.
    const auto need = static_cast<std::int64_t>(newSectors) - static_cast<std::int64_t>(chain.size());
    const auto extra = need < 1 ? std::nullopt : cfb.appendableMiniSectors(need);
    if (!extra || extra->empty())
        throw AAFWriteError::unwritable("not enough spare mini-sectors to grow '" + newName + "' (needs " +
                                        std::to_string(need) + " more)");
    // Free sectors lie inside the mini stream; otherwise they were appended past its end.
    const bool pastEnd = cfb.freeMiniSectors().size() < static_cast<std::size_t>(need);
    chain.insert(chain.end(), extra->begin(), extra->end());
    Bytes padded = stream;
    // Zeros fill the last sector, as whole sectors are written: 130 bytes become 192.
    padded.resize(static_cast<std::size_t>(newSectors * m), 0);
    // The whole stream is written again, not just its tail, since a longer name moves the values
    // behind it. The chain now has newSectors members, so each slice stays within `padded`.
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const auto first = padded.begin() + static_cast<std::ptrdiff_t>(k * m);
        addPatch(plan, Bytes(first, first + static_cast<std::ptrdiff_t>(m)),
                 cfb.miniSectorPhysicalRange(chain[k]),
                 "mini sector " + std::to_string(chain[k]) + " is not addressable");
        Bytes next(4);
        // Links are written for the old sectors too, because the former last one must now point to
        // the first added. A chain 5, 9 extended by 12 gets 5 -> 9, 9 -> 12 and 12 -> end of
        // chain.
        storeU32LE(next.data(), k + 1 < chain.size() ? chain[k + 1] : cfbEndOfChain);
        addPatch(plan, std::move(next), cfb.miniFATEntryPhysicalRange(chain[k]),
                 "MiniFAT entry " + std::to_string(chain[k]) + " is not addressable");
    }
    const auto& root = cfb.entries()[0];
    // The root entry's size is the length of the mini stream, and sectors beyond it do not count
    // as part of it. If the last added sector is 40, with 64-byte sectors, the size must reach (40
    // + 1) * 64 = 2624. The max keeps the mini stream from shrinking.
    std::uint64_t rootSize = root.byteSize;
    if (pastEnd)
        rootSize = std::max<std::uint64_t>(rootSize, (static_cast<std::uint64_t>(extra->back()) + 1) * m);
    addDirectoryFields(plan, cfb, 0, root.startSector, rootSize);
    // The start sector stays, since new sectors join at the end of the chain; only the size
    // changes.
    addDirectoryFields(plan, cfb, entryIndex, entry.startSector, stream.size());
}

// A stream that shrinks gives back the sectors it no longer needs: its chain ends where its bytes do
// and the rest are marked free, so the chain is exactly as long as the stream.
void planChainCut(std::vector<Patch>& plan, const CFBFile& cfb, const CFBDirectoryEntry& entry,
                  std::uint64_t newSize) {
    // The old size tells which table holds the chain. The new size gives the same answer, because
    // rewriteSlotName has already refused a change across the cutoff.
    const bool mini = entry.byteSize < static_cast<std::uint64_t>(cfb.header().miniStreamCutoff);
    const auto unit = static_cast<std::uint64_t>(mini ? cfb.header().miniSectorSize : cfb.header().sectorSize);
    const auto chain = mini ? cfb.miniChain(entry) : cfb.followChain(entry.startSector);
    const auto need = static_cast<std::size_t>((newSize + unit - 1) / unit);
    // With no sector needed there would be no last one to mark, and a chain that is not too long
    // is left alone.
    if (need == 0 || chain.size() <= need) return;
    // Starts at the last sector kept. A chain 3, 4, 5, 6 cut to two sectors gets end of chain at 4
    // and free at 5 and 6, while 3 still points to 4.
    for (std::size_t k = need - 1; k < chain.size(); ++k) {
        Bytes next(4);
        storeU32LE(next.data(), k + 1 == need ? cfbEndOfChain : cfbFreeSector);
        const auto where = "sector table entry " + std::to_string(chain[k]) + " is not addressable";
        addPatch(plan, std::move(next),
                 mini ? cfb.miniFATEntryPhysicalRange(chain[k]) : cfb.fatEntryPhysicalRange(chain[k]), where);
    }
}

// One component with a Start value, and what is needed to turn a shift into its units. An fps of 0
// means no usable rate.
struct TimecodeRecord {
    std::int32_t dirIndex = -1;
    std::uint32_t fps = 0;
    bool drop = false;
    std::optional<AAFObject::Rational> slotRate; // Start counts its units
};

// A missing or empty flag counts as non-drop; otherwise the first byte decides, and any nonzero
// value means drop.
bool dropOf(const AAFObject& component) {
    const auto flag = component.properties().view(pid::timecodeDrop);
    return flag && !flag->empty() && (*flag)[0] != 0;
}

// A missing, negative or too large rate becomes 0, for which effectiveShift leaves the frames
// unconverted.
std::uint32_t fpsOf(const AAFObject& component) {
    const auto fps = component.integer(pid::timecodeFPS).value_or(0);
    return fps < 0 || fps > UINT32_MAX ? 0 : static_cast<std::uint32_t>(fps);
}

std::vector<TimecodeRecord> timecodeRecords(const AAFObject& composition) {
    std::vector<TimecodeRecord> out;
    for (const auto& slot : composition.refChildren(pid::mobSlots)) {
        const auto segment = slot.strongRefChild(pid::mobSlotSegment);
        if (!segment) continue;
        const auto dataDef = segment->weakRefAUID(pid::componentDataDefinition);
        // Either sign is enough: the Start and FPS values themselves, or a timecode data
        // definition. The second also finds a sequence, which carries no Start of its own.
        const bool isTimecode = (segment->has(pid::timecodeStart) && segment->has(pid::timecodeFPS)) ||
                                dataDef == AAFWellKnownIDs::dataDefTimecode ||
                                dataDef == AAFWellKnownIDs::dataDefLegacyTimecode;
        if (!isTimecode) continue;
        const auto rate = slot.rational(pid::timelineMobSlotEditRate);
        // A segment with its own Start is the component. Otherwise its children are searched as a
        // sequence, and each child with a Start gives a record of its own with the slot's edit
        // rate.
        if (segment->has(pid::timecodeStart)) {
            out.push_back({segment->dirIndex(), fpsOf(*segment), dropOf(*segment), rate});
            continue;
        }
        for (const auto& component : segment->refChildren(pid::sequenceComponents))
            if (component.has(pid::timecodeStart))
                out.push_back({component.dirIndex(), fpsOf(component), dropOf(component), rate});
    }
    return out;
}

// The Start value a reader sees: the last Start record of the component's table.
struct PlannedShift {
    std::int32_t dirIndex = -1;
    std::int64_t newValue = 0;
    std::vector<ByteRange> ranges;
};

// Works out one component's new Start without writing it. An empty result means that there is no
// Start value to patch in place and the component is passed over, while an exception abandons the
// whole shift.
std::optional<PlannedShift> planShift(const CFBFile& cfb, const TimecodeRecord& record, std::int64_t frames,
                                      std::uint32_t fps) {
    const auto properties = cfb.child(record.dirIndex, "properties");
    if (!properties) return std::nullopt;
    const Bytes stream = cfb.streamBytes(properties->entry);
    const auto entries = PropertyValueLocator::entries(stream);
    if (!entries) return std::nullopt;
    // Searched from the back, so that among duplicate records the last one is changed.
    const auto start = std::find_if(entries->rbegin(), entries->rend(),
                                    [](const auto& e) { return e.pid == pid::timecodeStart; });
    // The value is overwritten as a 64-bit integer, so a record of any other length is not
    // touched.
    if (start == entries->rend() || start->length != 8) return std::nullopt;
    const auto old = static_cast<std::int64_t>(loadU64LE(stream.data() + start->offset));
    // Two conversions: frames at `fps` become frames at the component's rate, then units of the
    // slot's edit rate. A shift of 250 frames at 25 is 250 * 30 / 25 = 300 for a component at 30,
    // before the second step.
    const auto shift = TimecodeSlotStart::units(AAFWriter::effectiveShift(frames, fps, record.fps),
                                                record.fps, record.drop, record.slotRate);
    const auto shifted = kadro::checkedAdd(old, shift);
    if (!shifted || *shifted < 0) throw AAFWriteError::negativeTimecode(old, shift);
    const std::int64_t newValue = *shifted;
    const auto offset = static_cast<std::uint64_t>(start->offset);
    // The eight bytes can straddle two sectors, so they may map to more than one file range.
    auto ranges = cfb.physicalRanges(properties->entry, {offset, offset + 8});
    if (coveredLength(ranges) < 8)
        throw AAFWriteError::unwritable("stream layout too short for the new value");
    return PlannedShift{record.dirIndex, newValue, std::move(ranges)};
}

// Thrown before renameTracks commits its copy, so a result that failed a check does not become the
// destination.
[[noreturn]] void failVerification(const std::string& reason) {
    throw AAFWriteError::unwritable("output failed verification (" + reason + ") \u2014 file discarded");
}

} // namespace

// Uses the session engine's own search, so the composition changed here is the one whose timeline
// is read there.
std::optional<AAFObject> AAFWriter::timelineComposition(const AAFFile& file) {
    return AAFSessionEngine::findTimelineMob(file.mobsInStorageOrder());
}

std::int64_t AAFWriter::effectiveShift(std::int64_t frames, std::uint32_t shiftFPS,
                                       std::uint32_t componentFPS) {
    // A rate of 0 is unknown and would also be the divisor below, so the frames are taken as they
    // are.
    if (shiftFPS == 0 || componentFPS == 0 || shiftFPS == componentFPS) return frames;
    const auto product = kadro::checkedMul(frames, static_cast<std::int64_t>(componentFPS));
    if (!product)
        throw AAFWriteError::unwritable("timecode shift of " + std::to_string(frames) +
                                        " frames is too large");
    // Half the divisor is added before the truncating division to round to nearest. For 10 frames
    // from 25 to 24, p is 240 and (240 + 12) / 25 = 10, the exact value being 9.6; -10 frames give
    // -10.
    const auto h = static_cast<std::int64_t>(shiftFPS / 2);
    const auto divisor = static_cast<std::int64_t>(shiftFPS);
    const std::int64_t p = *product;
    // Halves away from zero; where p ± h would leave 64 bits, through the remainder.
    if (p >= 0) {
        const auto up = kadro::checkedAdd(p, h);
        return up ? *up / divisor : p / divisor + (p % divisor + h) / divisor;
    }
    const auto down = kadro::checkedSub(p, h);
    return down ? *down / divisor : p / divisor + (p % divisor - h) / divisor;
}

// False means that nothing was written because the slot has no readable table with a SlotName; a
// rename that cannot be stored throws. The patcher is used only once the whole plan stands.
bool AAFWriter::rewriteSlotName(const CFBFile& cfb, StreamPatcher& patcher, std::int32_t slotDirIndex,
                                const std::string& newName) {
    const auto properties = cfb.child(slotDirIndex, "properties");
    if (!properties) return false;
    const auto& entry = properties->entry;
    const Bytes old = cfb.streamBytes(entry);
    if (old.size() != entry.byteSize) return false; // unreadable: its chain is short
    const auto table = PropertyValueLocator::table(old);
    if (!table) return false;
    const auto& entries = table->entries;
    if (std::none_of(entries.begin(), entries.end(),
                     [](const auto& e) { return e.pid == pid::mobSlotSlotName; }))
        return false;
    // The table is rebuilt from the parsed entries alone, so whatever was not parsed would be
    // lost.
    if (!table->complete())
        throw AAFWriteError::unwritable("the property table of track '" + newName +
                                        "' did not parse fully; it is left unchanged");
    const Bytes stream = rebuiltTable(old, entries, slotNameValue(newName));

    const auto cutoff = static_cast<std::uint64_t>(cfb.header().miniStreamCutoff);
    const bool wasMini = entry.byteSize < cutoff;
    // Size alone tells a reader whether a stream lies in mini sectors or regular ones. With a
    // cutoff of 4096, growing from 4090 to 4100 bytes in place would send the reader to the wrong
    // sectors, and shrinking across it does the same.
    if (wasMini != (stream.size() < cutoff))
        throw AAFWriteError::unwritable("renaming to '" + newName +
                                        "' would move its property table across the mini-stream cutoff");

    std::vector<Patch> plan;
    const auto m = static_cast<std::uint64_t>(std::max<std::int64_t>(cfb.header().miniSectorSize, 0));
    const auto coveredNow = coveredLength(cfb.physicalRanges(entry, {0, stream.size()}));
    // New sectors are needed only when the size passes a sector boundary and the present chain
    // does not reach far enough. With 64-byte sectors, 100 to 120 bytes stays within two, while
    // 120 to 130 needs a third.
    if (wasMini && m > 0 && (stream.size() + m - 1) / m > (old.size() + m - 1) / m &&
        coveredNow < stream.size()) {
        planMiniGrowth(plan, cfb, properties->index, entry, stream, newName);
    } else {
        // Everything else must fit the sectors already held. A stream in regular sectors is never
        // given new ones, so growth beyond its chain is refused here.
        addPatch(plan, stream, cfb.physicalRanges(entry, {0, stream.size()}),
                 "stream layout too short for the new value");
        if (stream.size() != old.size())
            addDirectoryFields(plan, cfb, properties->index, entry.startSector, stream.size());
        planChainCut(plan, cfb, entry, stream.size());
    }
    // The first write happens here, after all checks on the plan. A failure from now on can leave
    // the file half patched, which is why renameTracks works on a temporary copy.
    for (const auto& patch : plan)
        patcher.write(patch.bytes, patch.ranges);
    return true;
}

void AAFWriter::verifyRenames(const std::filesystem::path& url, const std::vector<RenameItem>& expecting,
                              bool sourceWellFormed) {
    std::optional<AAFFile> file;
    try {
        file.emplace(openContainer(url));
    } catch (const std::exception&) {
        failVerification("container no longer opens");
    }
    // Applied only when the source passed the same check; otherwise faults that came with the
    // source would be blamed on the rename.
    if (sourceWellFormed && !CFBStrictCheck::problems(file->cfb()).empty())
        failVerification("its sector tables no longer agree with its streams");
    if (!timelineComposition(*file)) failVerification("composition unreadable");
    // Each renamed slot itself must carry its new name.
    for (const auto& item : expecting) {
        // Looked up by directory index, which the patches do not change. A search by name could be
        // satisfied by another track with the same name.
        const auto slot = file->store()->object(item.dirIndex);
        if (!slot || slot->string(pid::mobSlotSlotName) != item.newName)
            failVerification("track '" + item.newName + "' not found after writing");
    }
}

// Changes the file at `at` itself and returns how many components were changed. A caller that must
// keep the original passes a copy, as renameTracks does.
std::int64_t AAFWriter::shiftStartTimecode(const std::filesystem::path& at, std::int64_t frames,
                                           std::uint32_t fps) {
    if (frames == 0) return 0;
    std::vector<PlannedShift> plan;
    {
        // The scope ends the reading view before the patcher opens the same file. Only the plan,
        // with its file ranges, is carried over.
        const AAFFile file(openContainer(at));
        const auto composition = timelineComposition(file);
        if (!composition) throw AAFWriteError::noComposition();
        const auto records = timecodeRecords(*composition);
        if (records.empty()) throw AAFWriteError::noTimecode();
        // Every component is planned before any is written, so one that would go below zero stops
        // the shift with the file unchanged.
        for (const auto& record : records)
            if (auto shift = planShift(file.cfb(), record, frames, fps)) plan.push_back(std::move(*shift));
    }
    // Here timecode components were found, but none had a Start value that could be patched.
    if (plan.empty()) throw AAFWriteError::noTimecode();
    {
        StreamPatcher patcher(at);
        for (const auto& shift : plan) {
            Bytes value(8);
            storeU64LE(value.data(), static_cast<std::uint64_t>(shift.newValue));
            patcher.write(value, shift.ranges);
        }
        // Closed before the file is opened again, so that the check below reads what was written.
        patcher.close();
    }
    // Read back what a reader sees.
    const AAFFile written(openContainer(at));
    for (const auto& shift : plan) {
        const auto component = written.store()->object(shift.dirIndex);
        const auto value = component ? component->integer(pid::timecodeStart) : std::nullopt;
        // An empty optional is unequal to any number, so a component that no longer reads fails
        // here as well.
        if (value != shift.newValue)
            throw AAFWriteError::unwritable("timecode start of component " + std::to_string(shift.dirIndex) +
                                            " does not read back as " + std::to_string(shift.newValue));
    }
    return static_cast<std::int64_t>(plan.size());
}

AAFWriter::RenameResult AAFWriter::renameTracks(const std::filesystem::path& source,
                                                const std::filesystem::path& destination,
                                                const std::map<std::int64_t, std::string>& renames,
                                                std::int64_t tcShiftFrames, std::uint32_t tcShiftFPS) {
    // Checked before anything is opened or copied, as committing would otherwise replace the
    // source.
    if (isSameFile(source, destination))
        throw AAFWriteError::unwritable("the destination is the source file itself");
    std::vector<RenameItem> work;
    bool sourceWellFormed = false;
    {
        const AAFFile file(openContainer(source));
        sourceWellFormed = CFBStrictCheck::problems(file.cfb()).empty();
        const auto composition = timelineComposition(file);
        if (!composition) throw AAFWriteError::noComposition();
        const auto slots = audioSlots(*composition);
        const auto available = static_cast<std::int64_t>(slots.size());
        for (const auto& [index, newName] : renames) {
            // The keys are zero-based positions among the composition's audio slots. A bad one is
            // refused before the copy is made, even if other renames are valid.
            if (index < 0 || index >= available) throw AAFWriteError::trackIndexOutOfRange(index, available);
            const auto& slot = slots[static_cast<std::size_t>(index)].slot;
            // A track that already has the name is no work and does not count as renamed. A
            // missing name compares as empty, so giving an unnamed track an empty name is skipped
            // too.
            if (slot.string(pid::mobSlotSlotName).value_or("") == newName) continue;
            work.push_back({slot.dirIndex(), newName});
        }
    }

    // Made even when there is nothing to rename or shift, so the destination still receives a copy
    // of the source.
    TemporaryCopy copy(source, destination);
    RenameResult result;
    if (!work.empty()) {
        StreamPatcher patcher(copy.path());
        for (const auto& item : work) {
            // A fresh view per rename: sectors and sizes an earlier rename took are seen as taken.
            const auto cfb = openContainer(copy.path());
            // A false result is not counted, but the item stays in `work`, so verifyRenames still
            // demands the new name from that slot.
            if (rewriteSlotName(*cfb, patcher, item.dirIndex, item.newName)) ++result.renamed;
        }
        patcher.close();
    }
    // Runs after the rename patcher is closed, because a rename can move the Start values and the
    // shift must locate them in the renamed file.
    if (tcShiftFrames != 0)
        result.timecodeComponentsShifted = shiftStartTimecode(copy.path(), tcShiftFrames, tcShiftFPS);
    // Comes after the shift, so the structural check sees the copy in its final state.
    if (!work.empty()) verifyRenames(copy.path(), work, sourceWellFormed);
    // The last step: an exception from anything above leaves the copy uncommitted.
    copy.commit();
    return result;
}

} // namespace morvane
