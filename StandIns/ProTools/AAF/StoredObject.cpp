#include "StandIns/ProTools/AAF/StoredObject.h"

#include "StandIns/ProTools/AAF/LittleEndian.h"

#include <cstdio>
#include <stdexcept>

namespace standin::aaf {

namespace {

constexpr std::uint16_t formStrongReference = 0x22;
constexpr std::uint16_t formStrongVector = 0x32;
constexpr std::uint16_t formStrongSet = 0x3A;
constexpr std::uint16_t formWeakReference = 0x02;
constexpr std::size_t maxMembers = 1u << 20;
constexpr std::uint16_t headerReference = 0x0002; // the root's reference to the header

std::u16string units(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

std::u16string memberName(const std::u16string& collection, std::uint32_t key) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "{%x}", key);
    return collection + units(hex);
}

} // namespace

StoredObject StoredObject::root(std::shared_ptr<const CompoundFile> file) {
    return StoredObject(std::move(file), CompoundFile::rootEntry);
}

StoredObject StoredObject::header(const std::string& path) {
    auto header = root(CompoundFile::open(path)).child(headerReference);
    if (!header) throw std::runtime_error("the file holds no AAF header");
    return std::move(*header);
}

StoredObject::StoredObject(std::shared_ptr<const CompoundFile> file, std::uint32_t storage)
    : file_(std::move(file)), storage_(storage) {
    const auto stream = file_->child(storage_, u"properties");
    if (!stream) throw std::runtime_error("an object storage has no properties stream");
    const auto data = file_->read(*stream);
    if (data.size() < 4 || data[0] != 'L')
        throw std::runtime_error("an object's properties are not in little-endian structured storage");
    const auto count = u16At(data, 2);
    std::size_t value = 4 + std::size_t{count} * 6;
    for (std::size_t i = 0; i < count; ++i) {
        const auto pid = u16At(data, 4 + 6 * i);
        const auto form = u16At(data, 6 + 6 * i);
        const auto size = u16At(data, 8 + 6 * i);
        if (value + size > data.size()) throw std::runtime_error("a property runs past its properties stream");
        properties_[pid] = {form, {data.begin() + static_cast<std::ptrdiff_t>(value),
                                   data.begin() + static_cast<std::ptrdiff_t>(value + size)}};
        value += size;
    }
}

std::optional<std::span<const std::uint8_t>> StoredObject::bytes(std::uint16_t pid) const {
    const auto it = properties_.find(pid);
    if (it == properties_.end()) return std::nullopt;
    return std::span<const std::uint8_t>(it->second.value);
}

std::optional<std::int64_t> StoredObject::integer(std::uint16_t pid) const {
    const auto value = bytes(pid);
    if (!value || (value->size() != 1 && value->size() != 2 && value->size() != 4 && value->size() != 8))
        return std::nullopt;
    const auto width = value->size();
    const auto raw = littleEndian(*value, 0, width);
    if (width == 8) return static_cast<std::int64_t>(raw);
    const std::uint64_t sign = std::uint64_t{1} << (8 * width - 1);
    return static_cast<std::int64_t>((raw ^ sign) - sign);
}

std::optional<double> StoredObject::rational(std::uint16_t pid) const {
    const auto value = bytes(pid);
    if (!value || value->size() < 8) return std::nullopt;
    const auto num = static_cast<std::int32_t>(u32At(*value, 0));
    const auto den = static_cast<std::int32_t>(u32At(*value, 4));
    if (den == 0) return std::nullopt;
    return static_cast<double>(num) / static_cast<double>(den);
}

std::optional<std::string> StoredObject::text(std::uint16_t pid) const {
    const auto value = bytes(pid);
    if (!value) return std::nullopt;
    return utf8OfUTF16(*value);
}

std::optional<std::u16string> StoredObject::referenceName(std::uint16_t pid, std::uint16_t form) const {
    const auto it = properties_.find(pid);
    if (it == properties_.end() || it->second.form != form) return std::nullopt;
    return unitsOfUTF16(it->second.value);
}

StoredObject StoredObject::member(const std::u16string& name) const {
    const auto at = file_->child(storage_, name);
    if (!at || file_->entry(*at).type != 1) throw std::runtime_error("a strong reference names no storage");
    return StoredObject(file_, *at);
}

std::optional<StoredObject> StoredObject::child(std::uint16_t pid) const {
    const auto name = referenceName(pid, formStrongReference);
    if (!name) return std::nullopt;
    return member(*name);
}

// A vector's index lists its members' local keys in order; a set's pairs each key with a reference
// count and the member's identification.
std::vector<StoredObject> StoredObject::children(std::uint16_t pid) const {
    const auto vector = referenceName(pid, formStrongVector);
    const auto set = vector ? std::nullopt : referenceName(pid, formStrongSet);
    const auto& name = vector ? *vector : set ? *set : std::u16string{};
    if (name.empty()) return {};
    const auto indexStream = file_->child(storage_, name + u" index");
    if (!indexStream) throw std::runtime_error("a strong reference collection has no index stream");
    const auto index = file_->read(*indexStream);
    const auto count = u32At(index, 0);
    if (count > maxMembers) throw std::runtime_error("a strong reference collection is too large");
    const std::size_t keySize = set ? index.at(14) : 0;
    const std::size_t first = set ? 15 : 12;
    const std::size_t stride = set ? 8 + keySize : 4;
    std::vector<StoredObject> out;
    for (std::uint32_t i = 0; i < count; ++i)
        out.push_back(member(memberName(name, u32At(index, first + stride * i))));
    return out;
}

std::optional<Key16> StoredObject::weakKey(std::uint16_t pid) const {
    const auto it = properties_.find(pid);
    if (it == properties_.end() || it->second.form != formWeakReference) return std::nullopt;
    const auto& value = it->second.value;
    if (value.size() < 5 + 16 || value[4] != 16) return std::nullopt;
    Key16 key;
    std::copy(value.begin() + 5, value.begin() + 21, key.begin());
    return key;
}

} // namespace standin::aaf
