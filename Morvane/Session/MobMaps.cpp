// The engine's mob maps: every mob listed by its ID, its facts gathered at once or when first asked for.
#include "Morvane/Session/MobMaps.h"

#include "KadroShared/Core/Utils/WordText.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include "Morvane/Session/StoredValues.h"
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace morvane {

namespace {

// Bytes compared and copied whole: IDs are short and met often.
bool sameBytes(MobMaps::ID a, MobMaps::ID b) {
    // Sizes come first so that memcmp stays within both spans, and the empty case skips it because
    // an empty span may have a null pointer, which memcmp may not be given.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

std::uint8_t* copyInto(MobMaps::Memory memory, MobMaps::ID bytes) {
    auto* kept = memory.allocate_object<std::uint8_t>(bytes.size());
    if (!bytes.empty()) std::memcpy(kept, bytes.data(), bytes.size());
    return kept;
}

// Metadata gathered for one mob before it is kept in the maps, made in the maps' memory.
using GatheredMetadata = MobMaps::Metadata;

void put(GatheredMetadata& meta, std::string_view key, std::string_view value) {
    // One walk down the tree: where the key is, or where it goes.
    const auto at = meta.lower_bound(key);
    // `lower_bound` gives the first key not less than `key`, so one equality test settles whether
    // it is present. A key put twice keeps its last value.
    if (at != meta.end() && at->first == key) at->second.assign(value);
    else meta.emplace_hint(at, key, value);
}

// "essence_sample_rate": the rate truncated to an unsigned 32-bit number, negatives as 0.
std::string truncatedRate(const AAFObject::Rational& rate) {
    // The caller has ruled out a zero denominator. Clamping comes before the cast because
    // converting an out-of-range double to an unsigned integer is undefined: 30000/1001 gives
    // "29", -5/1 gives "0".
    const double value = std::max(0.0, static_cast<double>(rate.num) / static_cast<double>(rate.den));
    return std::to_string(static_cast<std::uint32_t>(std::min(value, 4294967295.0)));
}

void describeEssence(const AAFObject& descriptor, MobMaps::Mob& record, GatheredMetadata& meta) {
    if (const auto count = descriptor.integer(pid::soundChannels); count && *count >= 1) {
        record.channels = *count;
        put(meta, "channel_count", std::to_string(*count));
    }
    if (const auto bits = descriptor.integer(pid::soundQuantizationBits))
        put(meta, "bit_depth", std::to_string(*bits));
    if (const auto rate = descriptor.rational(pid::soundAudioSamplingRate); rate && rate->den != 0)
        put(meta, "essence_sample_rate", truncatedRate(*rate));
    // The first locator with a path.
    bool located = false;
    descriptor.forEachRefChild(pid::essenceDescriptorLocators, [&](const AAFObject& locator) {
        // The walk visits the remaining locators too; once `located` is set they are passed over
        // without reading their URL. An empty URL does not set it, so the next locator gets its
        // turn.
        const auto url = located ? std::nullopt : locator.properties().view(pid::networkLocatorURLString);
        if (!url) return;
        auto text = StoredValues::utf16String(*url);
        if (text.empty()) return;
        put(meta, "original_file_path", text);
        located = true;
    });
}

void countSoundSlots(const AAFObject& mob, MobMaps::Mob& record, GatheredMetadata& meta) {
    std::int64_t count = 0;
    mob.forEachRefChild(pid::mobSlots, [&count](const AAFObject& slot) {
        const auto segment = slot.strongRefChild(pid::mobSlotSegment);
        if (!segment) return;
        const auto dataDef = segment->weakRefAUID(pid::componentDataDefinition);
        if (dataDef && AAFWellKnownIDs::isSound(*dataDef)) ++count;
    });
    // Without sound slots the record keeps whatever count it had; a stated count is therefore at
    // least 1.
    if (count < 1) return;
    record.channels = count;
    put(meta, "channel_count", std::to_string(count));
}

void addTaggedValues(const AAFObject& mob, GatheredMetadata& meta) {
    for (const auto& tagged : StoredValues::taggedValues(mob)) {
        const auto name = tagged.properties().view(pid::taggedValueName);
        if (!name) continue;
        const auto value = tagged.properties().view(pid::taggedValueValue);
        // A string is tried first, then a 32-bit integer kept as decimal text; a value that is
        // neither is skipped. Empty text is dropped below, so it cannot blank a value put earlier.
        auto text = StoredValues::indirectString(value);
        if (!text) {
            const auto number = StoredValues::indirectI32(value);
            if (!number) continue;
            text = std::to_string(*number);
        }
        if (!text->empty()) put(meta, StoredValues::utf16String(*name), *text);
    }
}

// The mob's ID bytes, or nothing for a mob without one.
std::optional<MobMaps::ID> idOf(const AAFObject& mob) {
    const auto rawID = mob.properties().view(pid::mobMobID);
    if (!rawID || rawID->empty()) return std::nullopt;
    return *rawID;
}

} // namespace

void MobMaps::addChannelSources(const AAFObject& mob, Mob& record) const {
    mob.forEachRefChild(pid::mobSlots, [&](const AAFObject& slot) {
        const auto slotID = slot.integer(pid::mobSlotSlotID);
        // Slots without an ID, or with one below 1, get no channel source.
        if (!slotID || *slotID < 1) return;
        const auto segment = slot.strongRefChild(pid::mobSlotSegment);
        if (!segment) return;
        if (const auto ref = MobMaps::firstSourceReference(*segment, 0))
            setChannelSource(record, *slotID, *ref);
    });
}

// A mob ID met again adds to the record: the later mob's name, counts and metadata replace those
// before them, its slots join theirs.
void MobMaps::add(const AAFObject& mob, Mob& record) const {
    const auto name = mob.properties().view(pid::mobName);
    record.name = name ? StoredValues::utf16String(*name) : "Unknown";
    addChannelSources(mob, record);

    // Made with the record's own allocator so that the move at the end can take over the map's
    // nodes: polymorphic allocators do not travel with a move assignment, and unequal ones would
    // force an element-by-element move.
    GatheredMetadata meta(record.metadata.get_allocator());
    // A descriptor decides before the mob's class does. `fileMob` is only ever set here, so one
    // mob with a descriptor marks the record for good, whatever later mobs of the same ID hold.
    if (const auto descriptor = mob.strongRefChild(pid::sourceMobEssenceDescription)) {
        record.fileMob = true;
        describeEssence(*descriptor, record, meta);
    } else if (mob.classID() == AAFWellKnownIDs::masterMob) {
        countSoundSlots(mob, record, meta);
    } else if (const auto count = mob.integer(pid::soundChannels); count && *count >= 1) {
        record.channels = *count;
    }
    if (auto date = StoredValues::dateString(mob.properties().view(pid::mobCreationTime)))
        put(meta, "creation_date", *date);
    // Runs last, so a tagged value named like a key above, say "channel_count", replaces that text
    // while `record.channels` keeps its number.
    addTaggedValues(mob, meta);
    // The map is replaced whole, not merged: after {bit_depth, channel_count}, a later mob giving
    // only {creation_date} leaves just that key. A mob that gives nothing leaves the earlier map
    // alone.
    if (!meta.empty()) record.metadata = std::move(meta);
}

bool ChannelSourceRef::operator==(const ChannelSourceRef& other) const {
    // Compares the ID bytes, not their addresses, so a view into the file equals the copy kept in
    // the maps.
    return slot == other.slot && std::ranges::equal(mob, other.mob);
}

// The resource sits on the heap so that its address survives a move of the maps; the allocators
// inside the records point to it.
MobMaps::MobMaps() : memory_(std::make_unique<std::pmr::monotonic_buffer_resource>()) {}

MobMaps::MobMaps(std::span<const AAFObject> mobs, Gathering gathering) : MobMaps() {
    growTo(mobs.size());
    entries_.reserve(mobs.size());
    if (gathering == Gathering::now) {
        for (const auto& mob : mobs)
            if (const auto id = idOf(mob)) add(mob, listed(*id).mob);
        // `mobs_` stays empty and the entries' `first` stays -1, so a later `gather` has nothing
        // to do.
        return;
    }
    mobs_.assign(mobs.begin(), mobs.end());
    nextOfID_.assign(mobs_.size(), -1);
    for (std::size_t k = 0; k < mobs_.size(); ++k) {
        const auto id = idOf(mobs_[k]);
        if (!id) continue;
        auto& entry = listed(*id);
        const auto at = static_cast<std::int32_t>(k);
        // Mobs 0, 3 and 5 sharing an ID give first = 0, nextOfID_[0] = 3, nextOfID_[3] = 5 and
        // last = 5, with nextOfID_[5] left at -1 to end the chain.
        if (entry.last < 0) entry.first = at;
        else nextOfID_[static_cast<std::size_t>(entry.last)] = at;
        entry.last = at;
    }
}

MobMaps::MobMaps(MobMaps&& other) noexcept
    : memory_(std::move(other.memory_)), slots_(std::exchange(other.slots_, {})),
      entries_(std::exchange(other.entries_, {})), mobs_(std::exchange(other.mobs_, {})),
      nextOfID_(std::exchange(other.nextOfID_, {})) {}

MobMaps& MobMaps::operator=(MobMaps&& other) noexcept {
    // This frees the old records at once. The old tables still point to them, but hold plain
    // addresses, so replacing them next reads nothing freed.
    memory_ = std::move(other.memory_);
    slots_ = std::exchange(other.slots_, {});
    entries_ = std::exchange(other.entries_, {});
    mobs_ = std::exchange(other.mobs_, {});
    nextOfID_ = std::exchange(other.nextOfID_, {});
    return *this;
}

MobMaps::~MobMaps() = default;

std::uint64_t MobMaps::hashOf(ID id) {
    return kadro::wordHash(id.data(), id.size());
}

std::size_t MobMaps::slotOf(ID id, std::uint64_t hash) const {
    // Needs a table that is not empty and a power of two in size. With 16 slots the mask is 15, so
    // a hash of 30 starts at 14, then tries 15, 0, 1. The half-full limit guarantees an empty slot
    // to end the walk.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const auto& slot = slots_[i];
        if (!slot.entry || (slot.hash == hash && sameBytes(slot.entry->id, id))) return i;
    }
}

void MobMaps::growTo(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (size <= slots_.size()) return;
    // The new table must be in place before the loop, since `slotOf` searches `slots_`. Stored
    // hashes are reused, and entries stay where they are, so references to them hold. A count of
    // 100 gives 256 slots.
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
    for (const auto& slot : old)
        if (slot.entry) slots_[slotOf(slot.entry->id, slot.hash)] = slot;
}

MobMaps::Entry& MobMaps::listed(ID id) {
    // Growing must precede the search: it replaces the table that `slot` refers into.
    growTo(entries_.size() + 1);
    const auto hash = hashOf(id);
    auto& slot = slots_[slotOf(id, hash)];
    if (slot.entry) return *slot.entry;
    Memory memory(memory_.get());
    auto* kept = copyInto(memory, id);
    // The entry views the copied ID, not the caller's bytes. `memory` is passed by hand because
    // Entry declares no `allocator_type`, so `new_object` would not add it.
    slot = {hash, memory.new_object<Entry>(ID(kept, id.size()), memory)};
    entries_.push_back(slot.entry);
    return *slot.entry;
}

void MobMaps::gather(Entry& entry) const {
    // Taken off first: a mob that fails to read is not read again by a later find.
    auto at = std::exchange(entry.first, -1);
    entry.last = -1;
    // Follows storage order, which lets later mobs override earlier ones. If `add` throws, the
    // rest of the chain stays unread and the record keeps what it had so far.
    for (; at >= 0; at = nextOfID_[static_cast<std::size_t>(at)])
        add(mobs_[static_cast<std::size_t>(at)], entry.mob);
}

const MobMaps::Mob* MobMaps::find(ID id) const {
    // `slotOf` cannot search an empty table, as found before the first record or after a move.
    if (slots_.empty()) return nullptr;
    auto* entry = slots_[slotOf(id, hashOf(id))].entry;
    if (!entry) return nullptr;
    if (entry->first >= 0) gather(*entry);
    return &entry->mob;
}

std::size_t MobMaps::size() const {
    return entries_.size();
}

const ChannelSourceRef* MobMaps::Mob::channelSource(std::int64_t slot) const {
    const auto found = std::find_if(channelSources.begin(), channelSources.end(),
                                    [slot](const auto& entry) { return entry.first == slot; });
    return found == channelSources.end() ? nullptr : &found->second;
}

void MobMaps::setChannelSource(Mob& mob, std::int64_t slot, ChannelSourceRef ref) const {
    // The copy is made even when an earlier reference is replaced; the old bytes remain until the
    // maps' memory is released.
    ref.mob = {copyInto(Memory(memory_.get()), ref.mob), ref.mob.size()};
    auto& sources = mob.channelSources;
    // Keeps the list ascending with one reference per slot: adding 2 to slots 1 and 4 puts it
    // before 4. An insertion can move the elements, ending pointers that `channelSource` gave out.
    const auto at = std::lower_bound(sources.begin(), sources.end(), slot,
                                     [](const auto& entry, std::int64_t s) { return entry.first < s; });
    if (at != sources.end() && at->first == slot) at->second = ref;
    else sources.emplace(at, slot, ref);
}

std::optional<ChannelSourceRef> MobMaps::firstSourceReference(const AAFObject& segment, int depth) {
    // Bounds the recursion however deeply segments nest: starting from 0, levels 0 to 31 are
    // examined.
    if (depth > 31) return std::nullopt;
    if (segment.classID() == AAFWellKnownIDs::sourceClip) {
        const auto id = segment.properties().view(pid::sourceReferenceSourceID);
        // An empty ID counts as null too, since `all_of` holds for no bytes. The search then goes
        // on with the clip's siblings, not its children.
        if (!id || std::all_of(id->begin(), id->end(), [](std::uint8_t b) { return b == 0; })) return std::nullopt;
        return ChannelSourceRef{*id, segment.integer(pid::sourceReferenceSourceMobSlotID).value_or(0)};
    }
    // The first found ends the walk: later children, loaded with the list, are not entered.
    std::optional<ChannelSourceRef> found;
    for (const auto list : {pid::sequenceComponents, pid::operationGroupInputSegments}) {
        segment.forEachRefChild(list, [&found, depth](const AAFObject& child) {
            if (!found) found = firstSourceReference(child, depth + 1);
        });
        if (found) return found;
    }
    if (const auto selected = segment.strongRefChild(pid::selectorSelected))
        return firstSourceReference(*selected, depth + 1);
    return std::nullopt;
}

} // namespace morvane
