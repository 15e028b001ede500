#pragma once
// A compound file read for what it stores: its directory tree of storages and streams, each stream's
// bytes read through the allocation tables (the mini stream for small ones). Read only, on demand.
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace standin::aaf {

class CompoundFile {
public:
    struct Entry {
        std::u16string name;
        std::uint8_t type = 0; // 1 storage, 2 stream, 5 root
        std::array<std::uint8_t, 16> classId{};
        std::uint32_t start = 0;
        std::uint64_t size = 0;
        std::map<std::u16string, std::uint32_t> children; // storages only
    };

    // Throws std::runtime_error naming what is wrong with a file that is not a compound file.
    static std::shared_ptr<const CompoundFile> open(const std::string& path);

    static constexpr std::uint32_t rootEntry = 0;
    const Entry& entry(std::uint32_t index) const { return entries_.at(index); }
    std::optional<std::uint32_t> child(std::uint32_t storage, const std::u16string& name) const;
    // The whole of a stream entry.
    std::vector<std::uint8_t> read(std::uint32_t stream) const;

private:
    explicit CompoundFile(const std::string& path);
    std::vector<std::uint8_t> sector(std::uint32_t index) const;
    std::vector<std::uint32_t> chain(const std::vector<std::uint32_t>& table, std::uint32_t first) const;
    std::vector<std::uint8_t> readChain(std::uint32_t first, std::uint64_t size) const;
    void readHeader();
    void readDirectory(std::uint32_t firstSector);
    void linkChildren(std::uint32_t storage, std::uint32_t first);

    mutable std::ifstream in_;
    std::uint64_t fileSize_ = 0;
    std::uint32_t sectorSize_ = 512;
    std::uint32_t miniSectorSize_ = 64;
    std::uint32_t miniCutoff_ = 4096;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::vector<std::uint8_t> miniStream_;
    std::vector<Entry> entries_;
    struct Links {
        std::uint32_t left, right, child;
    };
    std::vector<Links> links_;
};

} // namespace standin::aaf
