/*
 * Packs the compiled tables into one flat little-endian buffer: a header with a directory of
 * section offsets and counts, then the sections themselves. Entries are encoded first, because
 * that pass fills the string table that becomes the last section. The owner lists are flattened
 * into an offsets array and a data array. Section positions are worked out before the first byte
 * is written, so the header can state them and the total size up front.
 */
#include "NorviRenameKit/Internal/KBSerializer.h"

#include "NorviRenameKit/Internal/KBBinaryFormat.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <array>
#include <map>
#include <string>

namespace norvi::rename {

namespace {

void appendU32(Bytes& out, std::uint32_t v) {
    kadro::appendLE(out, v);
}

// Strings stored once each, in order of first use.
class StringTable {
public:
    std::pair<std::uint32_t, std::uint32_t> intern(const std::string& s) {
        // The offset is the table's size before the insert, so a repeated string gets its first
        // offset back and adds no bytes: "KICK", "Kick", "KICK" give offsets 0, 4, 0.
        auto [it, isNew] = offsets_.try_emplace(s, static_cast<std::uint32_t>(bytes_.size()));
        if (isNew) bytes_.insert(bytes_.end(), s.begin(), s.end());
        return {it->second, static_cast<std::uint32_t>(s.size())};
    }
    Bytes& bytes() { return bytes_; }

private:
    std::map<std::string, std::uint32_t> offsets_;
    Bytes bytes_;
};

Bytes entryBytes(const std::vector<KnowledgeBase::Entry>& entries, StringTable& strings) {
    Bytes out;
    out.reserve(KBBinaryFormat::entryRecordSize * entries.size());
    for (const auto& e : entries) {
        out.push_back(static_cast<std::uint8_t>(e.kind));
        out.push_back(e.option ? static_cast<std::uint8_t>(*e.option) : KBBinaryFormat::noOption);
        out.push_back(e.wholeWord ? 1 : 0);
        // Pads the three single-byte fields to four, so the six 32-bit values that follow start on
        // a multiple of 4 within the 28-byte record.
        out.push_back(0);
        auto [categoryOffset, categoryLength] = strings.intern(e.category);
        auto [keepOffset, keepLength] = strings.intern(e.keep);
        // The length noString marks an absent instrument; a present but empty one would have
        // length 0.
        std::pair<std::uint32_t, std::uint32_t> instrument{0, KBBinaryFormat::noString};
        if (e.instrument) instrument = strings.intern(*e.instrument);
        for (auto v : {categoryOffset, categoryLength, keepOffset, keepLength, instrument.first, instrument.second})
            appendU32(out, v);
    }
    return out;
}

} // namespace

Bytes KBSerializer::int32Data(const std::vector<std::int32_t>& values) {
    Bytes out;
    out.reserve(values.size() * 4);
    for (auto v : values) appendU32(out, static_cast<std::uint32_t>(v));
    return out;
}

Bytes KBSerializer::serialize(std::int64_t kbVersion, std::span<const std::uint8_t> jsonSHA256,
                              const std::vector<KnowledgeBase::Entry>& entries,
                              const std::vector<std::vector<KnowledgeBase::FormOwner>>& patternOwners,
                              const std::vector<std::int32_t>& formCategoryCount, const FlatAutomaton& automaton) {
    StringTable strings;
    Bytes entriesData = entryBytes(entries, strings);

    // Form i owns the slice from ownerOffsets[i] up to ownerOffsets[i + 1], hence the leading 0
    // and one more offset than there are forms. Owner counts 2, 0, 1 give 0, 2, 2, 3.
    std::vector<std::int32_t> ownerOffsets{0};
    std::vector<std::int32_t> ownerData;
    for (const auto& owners : patternOwners) {
        // The low bit carries isCanonical and the rest the entry index: entry 5 becomes 11 when
        // canonical and 10 when not.
        for (const auto& o : owners) ownerData.push_back(o.entryIndex * 2 + (o.isCanonical ? 1 : 0));
        ownerOffsets.push_back(static_cast<std::int32_t>(ownerData.size()));
    }

    struct Section {
        Bytes data;
        std::uint32_t count;
    };
    auto ints = [](const std::vector<std::int32_t>& v) {
        return Section{int32Data(v), static_cast<std::uint32_t>(v.size())};
    };
    const auto entryCount = static_cast<std::uint32_t>(entries.size());
    // Must be read after entryBytes has interned its strings and before the bytes are moved into
    // their section.
    const auto stringCount = static_cast<std::uint32_t>(strings.bytes().size());
    // The order here fixes each section's place in the directory, so a reader has to use the same
    // order.
    std::array<Section, KBBinaryFormat::sectionCount> sections{
        ints(automaton.gotoTable),   ints(automaton.fail),  ints(automaton.outputOffsets),
        ints(automaton.outputData),  ints(automaton.patternLengths), ints(formCategoryCount),
        ints(ownerOffsets),          ints(ownerData),       Section{std::move(entriesData), entryCount},
        Section{std::move(strings.bytes()), stringCount}};

    std::array<std::uint32_t, KBBinaryFormat::sectionCount> offsets{};
    std::size_t position = KBBinaryFormat::headerSize;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // Rounds up to a multiple of 4: 61 becomes 64, and 64 stays 64.
        position = (position + 3) / 4 * 4;
        offsets[i] = static_cast<std::uint32_t>(position);
        position += sections[i].data.size();
    }

    Bytes out;
    out.reserve(position);
    for (char c : KBBinaryFormat::magic) out.push_back(static_cast<std::uint8_t>(c));
    appendU32(out, KBBinaryFormat::formatNumber);
    appendU32(out, static_cast<std::uint32_t>(static_cast<std::uint64_t>(kbVersion)));
    appendU32(out, static_cast<std::uint32_t>(position));
    // Keeps the digest field at its fixed size: a shorter span is filled with zeros, a longer one
    // is cut.
    for (std::size_t i = 0; i < KBBinaryFormat::digestSize; ++i) out.push_back(i < jsonSHA256.size() ? jsonSHA256[i] : 0);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        appendU32(out, offsets[i]);
        appendU32(out, sections[i].count);
    }
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // Fills the alignment gap with zeros, so each section starts exactly at the offset the
        // directory gives.
        out.resize(offsets[i], 0);
        out.insert(out.end(), sections[i].data.begin(), sections[i].data.end());
    }
    return out;
}

} // namespace norvi::rename
