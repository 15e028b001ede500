#pragma once
// One object of a structured-storage AAF: a storage of the compound file whose "properties" stream
// lists its properties. Strong references name child storages (a vector or set through its index
// stream); a weak reference holds the key of the object it names.
#include "StandIns/ProTools/AAF/CompoundFile.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace standin::aaf {

using Key16 = std::array<std::uint8_t, 16>;

class StoredObject {
public:
    // Throws std::runtime_error when the storage's properties stream is missing or malformed.
    StoredObject(std::shared_ptr<const CompoundFile> file, std::uint32_t storage);
    static StoredObject root(std::shared_ptr<const CompoundFile> file);
    // The header object of the AAF file at `path`.
    static StoredObject header(const std::string& path);

    // The class the directory entry names; its byte 7 tells the built-in classes apart.
    const Key16& classId() const { return file_->entry(storage_).classId; }
    std::uint8_t classByte() const { return classId()[7]; }

    bool has(std::uint16_t pid) const { return properties_.contains(pid); }
    std::optional<std::span<const std::uint8_t>> bytes(std::uint16_t pid) const;
    // A signed little-endian integer of 1, 2, 4 or 8 bytes.
    std::optional<std::int64_t> integer(std::uint16_t pid) const;
    // A rational as numerator over denominator; nothing when short or over zero.
    std::optional<double> rational(std::uint16_t pid) const;
    std::optional<std::string> text(std::uint16_t pid) const;

    std::optional<StoredObject> child(std::uint16_t pid) const;
    std::vector<StoredObject> children(std::uint16_t pid) const;
    // The 16-byte key a weak reference stores.
    std::optional<Key16> weakKey(std::uint16_t pid) const;

private:
    struct Property {
        std::uint16_t form = 0;
        std::vector<std::uint8_t> value;
    };
    std::optional<std::u16string> referenceName(std::uint16_t pid, std::uint16_t form) const;
    StoredObject member(const std::u16string& name) const;

    std::shared_ptr<const CompoundFile> file_;
    std::uint32_t storage_ = 0;
    std::map<std::uint16_t, Property> properties_;
};

} // namespace standin::aaf
