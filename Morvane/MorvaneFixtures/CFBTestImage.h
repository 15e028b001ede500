#pragma once
// A small compound-file image built byte by byte, for reader and layout tests, and an in-memory
// byte source that records its reads.
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/CFBByteSource.h"
#include "Morvane/CFB/CFBError.h"
#include "Morvane/CFB/UTF16Text.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace morvane::testing {

inline constexpr std::uint32_t kNone = 0xFFFFFFFF;
inline constexpr std::uint32_t kEnd = 0xFFFFFFFE;

// An in-memory source; every read is logged as (offset, length). Read in place (its contents) when
// `inPlace`, else only through reads.
class MemorySource final : public CFBByteSource {
public:
    explicit MemorySource(Bytes bytes, bool inPlace = false) : bytes_(std::move(bytes)), inPlace_(inPlace) {}
    std::int64_t count() const override { return static_cast<std::int64_t>(bytes_.size()); }
    void read(std::span<std::uint8_t> into, std::int64_t at) const override {
        if (at < 0 || static_cast<std::uint64_t>(at) + into.size() > bytes_.size())
            throwCFBFailure(CFBFailure::truncated);
        std::memcpy(into.data(), bytes_.data() + at, into.size());
        std::lock_guard lock(mutex_);
        reads_.emplace_back(at, static_cast<std::int64_t>(into.size()));
    }
    std::span<const std::uint8_t> contents() const override {
        return inPlace_ ? std::span<const std::uint8_t>(bytes_) : std::span<const std::uint8_t>();
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> reads() const {
        std::lock_guard lock(mutex_);
        return reads_;
    }
    void clearReads() {
        std::lock_guard lock(mutex_);
        reads_.clear();
    }

private:
    Bytes bytes_;
    bool inPlace_;
    mutable std::mutex mutex_;
    mutable std::vector<std::pair<std::int64_t, std::int64_t>> reads_;
};

struct TestEntry {
    std::string name;
    std::uint8_t type = 2; // 0 empty, 1 storage, 2 stream, 5 root
    std::uint32_t left = kNone;
    std::uint32_t right = kNone;
    std::uint32_t child = kNone;
    std::uint32_t start = kEnd;
    std::uint64_t size = 0;
};

// Default layout: sector 0 the FAT, sector 1 the directory (four entries with 512-byte sectors),
// sector 2 the MiniFAT, sector 3 the mini stream (64-byte mini sectors); sectors from 4 are free.
// The root is entry 0 with an empty mini stream until miniSector() writes to it.
class CFBTestImage {
public:
    explicit CFBTestImage(std::uint16_t sectorShift = 9, std::uint32_t sectorCount = 16)
        : sectorSize(std::size_t{1} << sectorShift) {
        bytes.assign(sectorSize * (sectorCount + 1), 0);
        const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        std::memcpy(bytes.data(), signature, 8);
        u16(26, sectorShift == 12 ? 4 : 3);
        u16(28, 0xFFFE);
        u16(30, sectorShift);
        u16(32, 6);
        u32(44, 1);
        u32(48, 1);
        u32(56, 4096);
        u32(60, 2);
        u32(64, 1);
        u32(68, kEnd);
        for (std::size_t i = 0; i < 109; ++i)
            u32(76 + 4 * i, kNone);
        u32(76, 0);
        for (std::uint32_t s = 0; s < sectorSize / 4; ++s)
            fat(s, kNone);
        fat(0, 0xFFFFFFFD);
        fat(1, kEnd);
        fat(2, kEnd);
        fat(3, kEnd);
        for (std::size_t i = 0; i < sectorSize / 4; ++i)
            storeU32LE(sector(2) + 4 * i, kNone);
        for (std::uint32_t i = 0; i < sectorSize / 128; ++i)
            entry(i, TestEntry{"", 0});
        entry(0, TestEntry{"Root Entry", 5, kNone, kNone, kNone, 3, 0});
    }

    std::uint8_t* sector(std::uint32_t sid) { return bytes.data() + (std::size_t{sid} + 1) * sectorSize; }
    void u16(std::size_t at, std::uint16_t v) { storeU16LE(bytes.data() + at, v); }
    void u32(std::size_t at, std::uint32_t v) { storeU32LE(bytes.data() + at, v); }
    void fat(std::uint32_t sid, std::uint32_t next) { storeU32LE(sector(0) + 4 * sid, next); }
    // Links sectors into a chain ending in end-of-chain.
    void chain(const std::vector<std::uint32_t>& sids) {
        for (std::size_t i = 0; i < sids.size(); ++i)
            fat(sids[i], i + 1 < sids.size() ? sids[i + 1] : kEnd);
    }
    void miniFAT(std::uint32_t k, std::uint32_t next) { storeU32LE(sector(2) + 4 * k, next); }
    void miniChain(const std::vector<std::uint32_t>& ks) {
        for (std::size_t i = 0; i < ks.size(); ++i)
            miniFAT(ks[i], i + 1 < ks.size() ? ks[i + 1] : kEnd);
    }
    // Directory entry i, within the directory sectors given (default: sector 1 only).
    void entry(std::uint32_t i, const TestEntry& e, const std::vector<std::uint32_t>& dirChain = {1}) {
        const std::size_t perSector = sectorSize / 128;
        std::uint8_t* p = sector(dirChain.at(i / perSector)) + 128 * (i % perSector);
        std::memset(p, 0, 128);
        const Bytes name = encodeUTF16LE(e.name).value();
        if (!name.empty()) std::memcpy(p, name.data(), std::min<std::size_t>(name.size(), 62));
        storeU16LE(p + 64, e.name.empty() ? 0 : static_cast<std::uint16_t>(name.size() + 2));
        p[66] = e.type;
        storeU32LE(p + 68, e.left);
        storeU32LE(p + 72, e.right);
        storeU32LE(p + 76, e.child);
        storeU32LE(p + 116, e.start);
        storeU64LE(p + 120, e.size);
    }
    // Fills a stream's sectors with a pattern: byte j of the stream is (j * 7 + seed) & 0xFF.
    void fillSectors(const std::vector<std::uint32_t>& sids, std::uint8_t seed) {
        std::size_t j = 0;
        for (const auto sid : sids)
            for (std::size_t b = 0; b < sectorSize; ++b, ++j)
                sector(sid)[b] = static_cast<std::uint8_t>(j * 7 + seed);
    }
    // Writes mini sector k of the mini stream (which lives in sector 3) and grows the root size.
    void miniSector(std::uint32_t k, std::uint8_t fill) {
        std::memset(sector(3) + 64 * k, fill, 64);
        const std::uint64_t end = 64ull * (k + 1);
        if (end > rootSize()) storeU64LE(sector(1) + 120, end);
    }
    std::uint64_t rootSize() { return loadU64LE(sector(1) + 120); }

    std::shared_ptr<MemorySource> source() const { return std::make_shared<MemorySource>(bytes); }

    std::size_t sectorSize;
    Bytes bytes;
};

// The pattern fillSectors writes, for comparing stream contents.
inline Bytes sectorPattern(std::size_t count, std::uint8_t seed) {
    Bytes out(count);
    for (std::size_t j = 0; j < count; ++j)
        out[j] = static_cast<std::uint8_t>(j * 7 + seed);
    return out;
}

} // namespace morvane::testing
