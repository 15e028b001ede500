/*
 * Damages real files from the corpus and checks that the container reader either reads them within
 * bounds or throws AAFParseError. One test cuts files at chosen sizes, the other overwrites parts
 * of the header and the allocation and directory tables. Both pass the bytes to exercise, which
 * opens them from memory, calls the reading operations and hands back the kind of error, if there
 * was one. The tests then decide which kinds are acceptable.
 */
#include "KadroShared/Testing/Corpus.h"
#include "Morvane/CFB/CFBReader.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/MorvaneFixtures/CFBTestImage.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace morvane {
namespace {

// A file that cannot be opened gives empty bytes and no error, so the caller has to check the
// size.
Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Opens a damaged image and uses every reading operation on it; returns the parse error case,
// or nothing when it opened.
std::optional<morvane::AAFParseError::Case> exercise(Bytes bytes) {
    try {
        CFBFile file(std::make_shared<testing::MemorySource>(std::move(bytes)));
        const auto n = static_cast<std::int64_t>(file.entries().size());
        for (std::int64_t i = 0; i < n; ++i) {
            const auto& entry = file.entries()[static_cast<std::size_t>(i)];
            (void)file.children(i);
            (void)file.childrenInTreeOrder(i);
            (void)file.child(i, entry.name);
            if (entry.type != CFBDirectoryEntry::EntryType::stream) continue;
            const auto bytesRead = file.streamBytes(entry);
            // A damaged chain may give fewer bytes than the directory entry records, but not more.
            EXPECT_LE(bytesRead.size(), entry.byteSize);
            EXPECT_LE(file.streamPrefix(entry, 100).size(), 100u);
            (void)file.physicalRanges(entry, {0, std::min<std::uint64_t>(entry.byteSize, 1 << 20)});
            (void)file.miniChain(entry);
        }
        (void)file.directoryEntryPhysicalRange(n - 1);
        (void)file.miniSectorPhysicalRange(0);
        (void)file.miniFATEntryPhysicalRange(0);
        (void)file.appendableMiniSectors(3);
        return std::nullopt;
    } catch (const morvane::AAFParseError& error) {
        // Only the parse error becomes a result. Another exception, such as a failed allocation or
        // an index out of range, escapes and fails the test.
        return error.kind();
    }
}

TEST(CFBDamage, TruncatedCorpusFilesFailCleanlyOrReadShort) {
    KADRO_REQUIRE_CORPUS(corpus);
    using Case = morvane::AAFParseError::Case;
    for (const char* name : {"DR_Empty.aaf", "PT_Fades.aaf"}) {
        const Bytes whole = readFile(corpus / "aaf/libaaf/aaf" / name);
        // Makes the fixed sizes below real cuts and keeps half the file above 4097 bytes or close
        // to it; an unreadable file stops here as well.
        ASSERT_GT(whole.size(), 8192u) << name;
        for (const std::size_t size :
             {std::size_t{0}, std::size_t{511}, std::size_t{512}, std::size_t{1000}, std::size_t{4096},
              std::size_t{4097}, whole.size() / 2, whole.size() - 1}) {
            const auto result =
                exercise(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
            if (size < 512) {
                EXPECT_EQ(result, Case::truncated) << name << " " << size;
            } else if (result) {
                EXPECT_TRUE(*result == Case::truncated || *result == Case::corruptDirectory) << name << size;
            }
        }
    }
}

TEST(CFBDamage, CorruptedTablesNeverCrash) {
    KADRO_REQUIRE_CORPUS(corpus);
    // The fixed seed repeats the same damage on each run. One generator serves all files and
    // rounds, so changing the file list or an edit changes the damage that follows.
    std::mt19937 random(20261216);
    for (const char* name : {"DR_Empty.aaf", "PT_Fades.aaf", "LogicPro 10.7.4.5614.AAF"}) {
        const Bytes whole = readFile(corpus / "aaf/libaaf/aaf" / name);
        const auto file = CFBFile::open(corpus / "aaf/libaaf/aaf" / name);
        // Damage lands where it matters: the header, the FAT, the directory and the MiniFAT.
        std::vector<ByteRange> targets{{0, 512}};
        for (const auto sid : file->followChain(file->header().firstDirSector)) {
            // Sector 0 starts one sector into the file, after the header, so sector 3 of 512 bytes
            // is at (3 + 1) * 512 = 2048. The 1ull keeps the sum in 64 bits.
            const auto at = (sid + 1ull) * static_cast<std::uint64_t>(file->header().sectorSize);
            targets.push_back({at, at + static_cast<std::uint64_t>(file->header().sectorSize)});
        }
        for (const auto sid : file->followChain(file->header().firstMiniFATSector)) {
            const auto at = (sid + 1ull) * static_cast<std::uint64_t>(file->header().sectorSize);
            targets.push_back({at, at + static_cast<std::uint64_t>(file->header().sectorSize)});
        }
        // The header lists up to 109 FAT sectors; the loop stops at the first special value, such
        // as a free slot.
        for (std::size_t k = 0; k < 109 && file->header().headerDIFAT[k] < 0xFFFFFFFB; ++k) {
            const auto at = (file->header().headerDIFAT[k] + 1ull) *
                            static_cast<std::uint64_t>(file->header().sectorSize);
            targets.push_back({at, at + static_cast<std::uint64_t>(file->header().sectorSize)});
        }
        for (int round = 0; round < 100; ++round) {
            // Starts again from the intact file, so damage does not build up over the rounds.
            Bytes damaged = whole;
            const int edits = 1 + static_cast<int>(random() % 16);
            for (int e = 0; e < edits; ++e) {
                const auto& target = targets[random() % targets.size()];
                // The offset need not be aligned, so an edit can straddle two fields or run up to
                // three bytes past the target. The check before the write keeps it inside the
                // file.
                const auto at = target.lower + random() % target.size();
                // Mostly special sector numbers and small or huge values, sometimes noise.
                static constexpr std::uint32_t values[] = {0,          1,          2, 0xFFFFFFFF, 0xFFFFFFFE,
                                                           0xFFFFFFFA, 0x7FFFFFFF, 5, 3};
                const std::uint32_t value =
                    random() % 4 == 0 ? static_cast<std::uint32_t>(random()) : values[random() % 9];
                if (at + 4 <= damaged.size()) storeU32LE(damaged.data() + at, value);
            }
            const auto result = exercise(std::move(damaged));
            if (result) {
                // Damage must not be reported as an unsupported feature. Opening successfully or
                // failing with another kind both pass.
                EXPECT_NE(*result, morvane::AAFParseError::Case::unsupported);
            }
        }
    }
}

} // namespace
} // namespace morvane
