/*
 * Checks a compiled buffer from its header inwards and turns it into a knowledge base, giving up
 * at the first failure. The order matters: header, then section bounds, then matching counts, then
 * index ranges, because later steps use earlier results as unchecked indexes. The trie walk comes
 * after these. Owners, entries and pattern lengths are copied out, while the automaton keeps the
 * buffer and reads its tables in place by offset.
 */
#include "NorviRenameKit/Internal/CompiledKB.h"

#include "NorviRenameKit/Internal/KBBinaryFormat.h"

#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Core/Utils/UTF8.h"

#include <array>
#include <cstring>
#include <string>

namespace norvi::rename {

namespace {

using Section = KBBinaryFormat::Section;
using Entry = KnowledgeBase::Entry;

// The offset is in bytes from the start of the buffer, the count in elements of the section, not
// bytes.
struct SectionSpan {
    std::uint64_t offset = 0;
    std::uint64_t count = 0;
};

// Bounds-checked little-endian reads over the buffer; every position is computed in 64 bits.
class Reader {
public:
    explicit Reader(const Bytes& bytes) : bytes_(bytes) {}

    std::uint64_t size() const { return bytes_.size(); }
    // Four bytes must lie at the offset; validating establishes this through the header size and
    // the section bounds before reading.
    std::uint32_t u32(std::uint64_t offset) const {
        return kadro::loadU32LE(bytes_.data() + offset);
    }
    std::int32_t i32(const SectionSpan& s, std::uint64_t index) const {
        return static_cast<std::int32_t>(u32(s.offset + index * 4));
    }
    std::uint8_t byte(std::uint64_t offset) const { return bytes_[offset]; }
    const std::uint8_t* data(std::uint64_t offset) const { return bytes_.data() + offset; }

private:
    const Bytes& bytes_;
};

// Bytes per counted element, so the strings section is counted in bytes and the integer tables in
// 32-bit values.
std::uint64_t elementSize(std::size_t section) {
    switch (static_cast<Section>(section)) {
    case Section::entries: return KBBinaryFormat::entryRecordSize;
    case Section::strings: return 1;
    default: return 4;
    }
}

// Offsets start at 0, never decrease and end at `total`.
bool isOffsetTable(const Reader& r, const SectionSpan& s, std::uint64_t total) {
    // Starting from 0 and refusing any decrease also refuses negative values. For a total of 5,
    // the offsets 0, 2, 2, 5 pass and give the second owner an empty range.
    std::int32_t previous = 0;
    for (std::uint64_t i = 0; i < s.count; ++i) {
        std::int32_t v = r.i32(s, i);
        if ((i == 0 && v != 0) || v < previous) return false;
        previous = v;
    }
    return static_cast<std::uint64_t>(previous) == total;
}

bool allInRange(const Reader& r, const SectionSpan& s, std::int64_t limit) {
    for (std::uint64_t i = 0; i < s.count; ++i) {
        std::int32_t v = r.i32(s, i);
        if (v < 0 || v >= limit) return false;
    }
    return true;
}

// The goto table must form a tree from the root, every reachable node's failure link must lead to a
// shallower reachable node, and no pattern reported at a node may be longer than the node's depth.
// Then the search always ends and every match lies inside the searched bytes.
bool isConsistentTrie(const Reader& r, const std::array<SectionSpan, 10>& sec, std::int64_t n,
                      const std::vector<std::int32_t>& patternLengths) {
    const auto& gotoTable = sec[static_cast<std::size_t>(Section::gotoTable)];
    const auto& fail = sec[static_cast<std::size_t>(Section::fail)];
    const auto& outputOffsets = sec[static_cast<std::size_t>(Section::outputOffsets)];
    const auto& outputData = sec[static_cast<std::size_t>(Section::outputData)];
    const std::uint64_t width = KBBinaryFormat::alphabetSize;

    std::vector<std::int32_t> depth(static_cast<std::size_t>(n), -1);
    // The queue ends up holding the reachable nodes in breadth-first order; nodes left at depth -1
    // are unreachable and are not checked further.
    std::vector<std::int32_t> queue{0};
    depth[0] = 0;
    if (r.i32(fail, 0) != 0) return false;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const auto s = static_cast<std::uint64_t>(queue[head]);
        for (std::uint64_t o = 0; o < width; ++o) {
            const std::int32_t t = r.i32(gotoTable, s * width + o);
            if (t == 0) continue;
            // A node met twice has two parents or closes a cycle. Refusing it also bounds the
            // queue at n nodes.
            if (depth[static_cast<std::size_t>(t)] != -1) return false;
            depth[static_cast<std::size_t>(t)] = depth[s] + 1;
            queue.push_back(t);
        }
    }
    for (std::int32_t s : queue) {
        const auto node = static_cast<std::uint64_t>(s);
        if (s != 0) {
            const std::int32_t f = r.i32(fail, node);
            // The strict drop in depth makes a chain of failure links reach the root in at most
            // depth steps.
            if (depth[static_cast<std::size_t>(f)] < 0 || depth[static_cast<std::size_t>(f)] >= depth[node])
                return false;
        }
        const auto first = static_cast<std::uint64_t>(r.i32(outputOffsets, node));
        const auto last = static_cast<std::uint64_t>(r.i32(outputOffsets, node + 1));
        // A length of 5 reported at depth 3 could give a match starting at -2, so it is refused.
        for (std::uint64_t k = first; k < last; ++k)
            if (patternLengths[static_cast<std::size_t>(r.i32(outputData, k))] > depth[node]) return false;
    }
    return true;
}

std::optional<std::string> stringAt(const Reader& r, const SectionSpan& strings, std::uint32_t offset,
                                    std::uint32_t length) {
    if (length == KBBinaryFormat::noString) return std::nullopt;
    // The sum is taken in 64 bits; in 32 bits a large offset plus a length could wrap to a small
    // number and pass.
    if (std::uint64_t{offset} + length > strings.count) return std::nullopt;
    const std::uint8_t* p = r.data(strings.offset + offset);
    if (!kadro::UTF8::isValid(std::span(p, length))) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(p), length);
}

// Decodes one fixed-size record: kind, option and whole-word flag in the first three bytes, then
// offset and length pairs for category, keep and instrument from byte 4. The entry's id is its
// position in the section, not a stored value.
std::optional<Entry> entryAt(const Reader& r, const SectionSpan& entries, const SectionSpan& strings,
                             std::uint64_t index) {
    const std::uint64_t at = entries.offset + index * KBBinaryFormat::entryRecordSize;
    Entry e;
    e.id = static_cast<std::int32_t>(index);
    const std::uint8_t kind = r.byte(at), option = r.byte(at + 1);
    if (kind > 2) return std::nullopt;
    if (option > 3 && option != KBBinaryFormat::noOption) return std::nullopt;
    e.kind = static_cast<KnowledgeBase::EntryKind>(kind);
    if (option != KBBinaryFormat::noOption) e.option = static_cast<KnowledgeBase::Option>(option);
    e.wholeWord = r.byte(at + 2) != 0;
    auto category = stringAt(r, strings, r.u32(at + 4), r.u32(at + 8));
    auto keep = stringAt(r, strings, r.u32(at + 12), r.u32(at + 16));
    if (!category || !keep) return std::nullopt;
    e.category = std::move(*category);
    e.keep = std::move(*keep);
    // An instrument marked with noString is simply absent; one that is present but unreadable
    // fails the whole entry, so the two cases stay distinct.
    if (const std::uint32_t length = r.u32(at + 24); length != KBBinaryFormat::noString) {
        e.instrument = stringAt(r, strings, r.u32(at + 20), length);
        if (!e.instrument) return std::nullopt;
    }
    return e;
}

} // namespace

std::optional<CompiledKB> CompiledKB::validating(SharedBytes buffer,
                                                 std::optional<std::span<const std::uint8_t>> expectedSHA256) {
    if (!buffer || buffer->size() < KBBinaryFormat::headerSize) return std::nullopt;
    const Reader r(*buffer);
    if (std::memcmp(buffer->data(), KBBinaryFormat::magic.data(), 4) != 0) return std::nullopt;
    if (r.u32(4) != KBBinaryFormat::formatNumber || r.u32(12) != r.size()) return std::nullopt;
    // The caller's digest is compared with the one stored in the header; without a caller's digest
    // this step is skipped.
    if (expectedSHA256) {
        if (expectedSHA256->size() != KBBinaryFormat::digestSize) return std::nullopt;
        if (std::memcmp(expectedSHA256->data(), r.data(KBBinaryFormat::digestOffset), KBBinaryFormat::digestSize) != 0)
            return std::nullopt;
    }

    std::array<SectionSpan, KBBinaryFormat::sectionCount> sec{};
    for (std::size_t i = 0; i < sec.size(); ++i) {
        // Each table row is a 32-bit offset and a 32-bit count: row 9 starts at 48 + 72 = 120, so
        // ten rows end exactly at the 128-byte header size.
        sec[i] = {r.u32(KBBinaryFormat::sectionTableOffset + 8 * i), r.u32(KBBinaryFormat::sectionTableOffset + 8 * i + 4)};
        if (sec[i].offset % 4 != 0 || sec[i].offset + sec[i].count * elementSize(i) > r.size()) return std::nullopt;
    }
    auto section = [&](Section s) -> const SectionSpan& { return sec[static_cast<std::size_t>(s)]; };

    const std::uint64_t n = section(Section::fail).count;
    const std::uint64_t patterns = section(Section::patternLengths).count;
    const std::uint64_t entryCount = section(Section::entries).count;
    // Ties the tables together: offset tables need one more element than their owners, so that
    // reading index + 1 for the last one stays inside.
    if (n < 1 || section(Section::gotoTable).count != n * KBBinaryFormat::alphabetSize ||
        section(Section::outputOffsets).count != n + 1 || section(Section::formCategoryCount).count != patterns ||
        section(Section::ownerOffsets).count != patterns + 1)
        return std::nullopt;
    if (!isOffsetTable(r, section(Section::outputOffsets), section(Section::outputData).count) ||
        !isOffsetTable(r, section(Section::ownerOffsets), section(Section::ownerData).count))
        return std::nullopt;
    const auto nodes = static_cast<std::int64_t>(n);
    if (!allInRange(r, section(Section::gotoTable), nodes) || !allInRange(r, section(Section::fail), nodes) ||
        !allInRange(r, section(Section::outputData), static_cast<std::int64_t>(patterns)))
        return std::nullopt;

    CompiledKB kb;
    kb.version = static_cast<std::int32_t>(r.u32(8));
    std::vector<std::int32_t> lengths;
    lengths.reserve(patterns);
    for (std::uint64_t i = 0; i < patterns; ++i) {
        lengths.push_back(r.i32(section(Section::patternLengths), i));
        if (lengths.back() < 0) return std::nullopt;
        kb.formCategoryCount.push_back(r.i32(section(Section::formCategoryCount), i));
    }
    if (!isConsistentTrie(r, sec, nodes, lengths)) return std::nullopt;

    kb.patternOwners.resize(patterns);
    for (std::uint64_t f = 0; f < patterns; ++f) {
        const auto first = static_cast<std::uint64_t>(r.i32(section(Section::ownerOffsets), f));
        const auto last = static_cast<std::uint64_t>(r.i32(section(Section::ownerOffsets), f + 1));
        for (std::uint64_t k = first; k < last; ++k) {
            const std::int32_t v = r.i32(section(Section::ownerData), k);
            // An owner packs an entry index and a flag into one number: 7 means entry 3 with the
            // flag set. The sign is tested first because -1 / 2 is 0 and would pass as an entry.
            if (v < 0 || static_cast<std::uint64_t>(v / 2) >= entryCount) return std::nullopt;
            kb.patternOwners[f].push_back({v / 2, v % 2 == 1});
        }
    }

    kb.entries.reserve(entryCount);
    for (std::uint64_t i = 0; i < entryCount; ++i) {
        auto e = entryAt(r, section(Section::entries), section(Section::strings), i);
        if (!e) return std::nullopt;
        kb.entries.push_back(std::move(*e));
    }

    auto& a = kb.automaton;
    // Shared ownership of the buffer passes to the automaton here, which keeps the bytes alive for
    // the offsets stored below.
    a.blob_ = std::move(buffer);
    a.nodeCount_ = static_cast<std::int32_t>(n);
    a.patternCount_ = static_cast<std::int32_t>(patterns);
    a.gotoOffset_ = section(Section::gotoTable).offset;
    a.failOffset_ = section(Section::fail).offset;
    a.outputOffsetsOffset_ = section(Section::outputOffsets).offset;
    a.outputDataOffset_ = section(Section::outputData).offset;
    a.patternLengths_ = std::move(lengths);
    return kb;
}

} // namespace norvi::rename
