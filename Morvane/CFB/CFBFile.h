#pragma once
#include "Morvane/CFB/Bytes.h"
#include "Morvane/CFB/CFBByteSource.h"
#include "Morvane/CFB/CFBDirectory.h"
#include "Morvane/CFB/CFBDirectoryEntry.h"
#include "Morvane/CFB/CFBDirectoryIndex.h"
#include "Morvane/CFB/CFBHeader.h"
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// An opened compound file: tables, directory, index and mini stream loaded once, never changed.
// Every read afterwards is a positional read of the source, so it may be shared across threads.
// Its index points into its directory, so it stays where it was made.
class CFBFile {
public:
    // Throws the caller's cancellation error when the caller has been cancelled.
    using CancellationCheck = std::function<void()>;

    // One child: its entry number and its entry.
    struct Child {
        std::int32_t index = -1;
        CFBDirectoryEntry entry;
    };

    // Throws `truncated`, `notCFB`, `badHeader`, `corruptDirectory` or the cancellation error; a
    // file whose tables use or point at sectors past its end is `truncated`.
    explicit CFBFile(std::shared_ptr<const CFBByteSource> source, CancellationCheck checkCancelled = {});
    // Opens a file on disk.
    static std::shared_ptr<const CFBFile> open(const std::filesystem::path& url,
                                               CancellationCheck checkCancelled = {});
    CFBFile(const CFBFile&) = delete;
    CFBFile& operator=(const CFBFile&) = delete;

    const CFBHeader& header() const { return header_; }
    // The directory's entries, each decoded from its record when asked.
    const CFBDirectory& entries() const { return directory_; }
    const CFBByteSource& source() const { return *source_; }
    const std::vector<std::uint32_t>& fat() const { return fat_; }
    // The FAT's own sectors, in the order the DIFAT lists them.
    const std::vector<std::uint32_t>& fatSectors() const { return fatSectors_; }
    const std::vector<std::uint32_t>& miniFAT() const { return miniFAT_; }
    // The mini stream's bytes, gathered from the root's chain when asked.
    Bytes miniStream() const;
    std::int64_t maxValidSid() const { return maxValidSid_; }
    const CFBDirectoryIndex& index() const { return index_; }
    const std::vector<std::uint32_t>& freeMiniSectors() const { return freeMiniSectors_; }

    // Tree navigation.
    std::vector<Child> children(std::int64_t ofIndex) const;
    std::optional<Child> child(std::int64_t ofIndex, std::string_view named) const;
    std::vector<Child> childrenInTreeOrder(std::int64_t ofIndex) const;

    // Stream content; a chain that ends early gives a short result. Throws `truncated` when the
    // chain lies past the file's end, or the file no longer holds what it held when opened.
    Bytes streamBytes(const CFBDirectoryEntry& of) const;
    Bytes streamPrefix(const CFBDirectoryEntry& of, std::int64_t maxBytes) const;
    // The bytes streamBytes gives, in place, when the source holds them in memory and they lie in
    // one run of the file; nothing otherwise. Valid while the source lives.
    std::optional<std::span<const std::uint8_t>> streamView(const CFBDirectoryEntry& of) const;
    // A stream's bytes: in place where streamView allows, else a copy held by the content.
    class Content {
    public:
        std::span<const std::uint8_t> bytes() const { return view_ ? *view_ : std::span<const std::uint8_t>(copy_); }
        // Whether the bytes are the source's own, valid while it lives.
        bool inPlace() const { return view_.has_value(); }

    private:
        friend class CFBFile;
        std::optional<std::span<const std::uint8_t>> view_;
        Bytes copy_;
    };
    Content streamContent(const CFBDirectoryEntry& of) const;
    // The same for the entry at `entry`, below entries().size().
    Content streamContent(std::int32_t entry) const;
    // The type and class id the record at `entry`, below entries().size(), holds.
    CFBDirectoryEntry::EntryType entryType(std::int32_t entry) const { return index_.type(entry); }
    std::span<const std::uint8_t, 16> entryClassID(std::int32_t entry) const { return index_.classID(entry); }

    // Layout for in-place patching: file ranges, in logical order, one per sector or mini sector
    // touched. An empty list means the span is not inside the chain.
    std::vector<ByteRange> physicalRanges(const CFBDirectoryEntry& of, ByteRange logicalRange) const;
    std::vector<ByteRange> directoryEntryPhysicalRange(std::int64_t index) const;
    std::vector<ByteRange> miniFATEntryPhysicalRange(std::int64_t index) const;
    std::vector<ByteRange> fatEntryPhysicalRange(std::int64_t index) const;
    std::vector<ByteRange> miniSectorPhysicalRange(std::int64_t index) const;
    std::vector<std::uint32_t> miniChain(const CFBDirectoryEntry& of) const;
    // c mini sectors a stream may grow into without new regular or MiniFAT sectors: the lowest
    // free ones, else the ones just past the mini stream's end, else nothing.
    std::optional<std::vector<std::uint32_t>> appendableMiniSectors(std::int64_t count) const;

    // The sector numbers of the FAT chain from `start`, bounded by the FAT; throws `truncated` when
    // it starts past the file's end.
    std::vector<std::uint32_t> followChain(std::uint32_t start) const;

private:
    // followChain for a chain that comes back to a sector: it stops before the first repeat.
    std::vector<std::uint32_t> followRepeatingChain(std::uint32_t start) const;
    std::vector<std::uint32_t> buildDIFAT() const;
    void requireSectorsWithinFile() const;
    Bytes readSectors(const std::vector<std::uint32_t>& sectors, std::uint64_t reserve) const;
    // The numbers the sectors hold, the first `limit` at most.
    std::vector<std::uint32_t> readU32Sectors(const std::vector<std::uint32_t>& sectors,
                                              std::size_t limit = SIZE_MAX) const;
    const std::uint8_t* inMemory(std::int64_t at, std::uint64_t length) const;
    void appendMini(Bytes& out, std::uint64_t offset, std::uint64_t length) const;
    Bytes readMiniStream(std::uint32_t start, std::uint64_t size) const;
    std::optional<std::span<const std::uint8_t>> regularView(std::uint32_t start, std::uint64_t size) const;
    std::optional<std::span<const std::uint8_t>> miniView(std::uint32_t start, std::uint64_t size) const;
    std::optional<std::span<const std::uint8_t>> view(std::uint32_t start, std::uint64_t size) const;
    void loadDirectory();
    void loadMiniStream();
    std::vector<ByteRange> chainPhysicalRanges(const std::vector<std::uint32_t>& chain,
                                               ByteRange logicalRange) const;
    std::vector<ByteRange> miniPhysicalRanges(std::uint32_t start, ByteRange logicalRange) const;
    bool isMiniStream(std::uint64_t byteSize) const;

    std::shared_ptr<const CFBByteSource> source_;
    CFBHeader header_;
    CFBDirectory directory_;
    std::vector<std::uint32_t> fatSectors_;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFAT_;
    // The source's bytes when it holds them all in memory: sectors are then read in place, and the
    // mini stream is served from the root's chain instead of being copied into `miniStream_`.
    std::span<const std::uint8_t> whole_;
    Bytes miniStream_;
    std::uint64_t miniStreamSize_ = 0;
    std::int64_t maxValidSid_ = -1;
    // The sizes of a sector and a mini sector as powers of two, for the reads of each stream.
    unsigned sectorShift_ = 9;
    unsigned miniShift_ = 6;
    CFBDirectoryIndex index_;
    std::vector<std::uint32_t> freeMiniSectors_;
    std::vector<std::uint32_t> rootChain_;
};

} // namespace morvane
