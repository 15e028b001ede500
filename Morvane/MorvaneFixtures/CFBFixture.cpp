#include "Morvane/MorvaneFixtures/CFBFixture.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <fstream>
#include <stdexcept>

namespace morvane::testing {

namespace {
constexpr std::uint64_t kEntryBytes = 128;

// Throws std::out_of_range when the value would reach past the image.
template <std::unsigned_integral T> void putLE(Bytes& image, std::uint64_t at, T value) {
    if (at > image.size() || image.size() - at < sizeof(T)) throw std::out_of_range("CFBFixture: past the image");
    kadro::storeLE(image.data() + at, value);
}
} // namespace

std::uint64_t CFBFixture::sectorOffset(std::uint32_t sector) const {
    return (std::uint64_t{sector} + 1) * layout.sectorSize;
}

std::uint64_t CFBFixture::directoryEntryOffset(std::uint32_t entry) const {
    const std::uint64_t perSector = layout.sectorSize / kEntryBytes;
    return sectorOffset(layout.directorySectors.at(entry / perSector)) + (entry % perSector) * kEntryBytes;
}

std::uint64_t CFBFixture::fatEntryOffset(std::uint32_t sector) const {
    const std::uint32_t perSector = layout.sectorSize / 4;
    return sectorOffset(layout.fatSectors.at(sector / perSector)) + (sector % perSector) * 4;
}

std::uint64_t CFBFixture::miniFATEntryOffset(std::uint32_t miniSector) const {
    const std::uint32_t perSector = layout.sectorSize / 4;
    return sectorOffset(layout.miniFATSectors.at(miniSector / perSector)) + (miniSector % perSector) * 4;
}

const FixturePlacement& CFBFixture::placement(const std::string& path) const {
    const auto found = layout.byPath.find(path);
    if (found == layout.byPath.end()) throw std::out_of_range("no fixture object " + path);
    return found->second;
}

void CFBFixture::putU16(std::uint64_t at, std::uint16_t value) {
    putLE(image, at, value);
}

void CFBFixture::putU32(std::uint64_t at, std::uint32_t value) {
    putLE(image, at, value);
}

void CFBFixture::putU64(std::uint64_t at, std::uint64_t value) {
    putLE(image, at, value);
}

void CFBFixture::truncate(std::uint64_t size) {
    if (size < image.size()) image.resize(size);
}

void CFBFixture::breakSignature() { image.at(0) ^= 0xFF; }

void CFBFixture::setSectorShift(std::uint16_t shift) { putU16(30, shift); }

void CFBFixture::setFATEntry(std::uint32_t sector, std::uint32_t next) { putU32(fatEntryOffset(sector), next); }

void CFBFixture::setMiniFATEntry(std::uint32_t miniSector, std::uint32_t next) {
    putU32(miniFATEntryOffset(miniSector), next);
}

void CFBFixture::setFirstDirectorySector(std::uint32_t sector) { putU32(48, sector); }

void CFBFixture::setEntryField(std::uint32_t entry, std::uint32_t fieldOffset, std::uint32_t value) {
    putU32(directoryEntryOffset(entry) + fieldOffset, value);
}

void CFBFixture::setEntryType(std::uint32_t entry, std::uint8_t type) {
    image.at(directoryEntryOffset(entry) + 66) = type;
}

void CFBFixture::setStreamSize(const std::string& path, std::uint64_t size) {
    putU64(directoryEntryOffset(placement(path).entry) + 120, size);
}

void CFBFixture::writeTo(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) throw std::runtime_error("cannot write fixture " + file.string());
}

} // namespace morvane::testing
