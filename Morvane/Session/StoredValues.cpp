#include "Morvane/Session/StoredValues.h"

#include "KadroShared/Core/Coding/HexText.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/ObjectModel/AAFObjectStore.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/CFB/UTF16Text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace morvane {

namespace {

// `value` in decimal at `into`, zero-padded to at least `width` digits, as printf's "%0*llu" writes
// it; gives the end.
char* writePadded(char* into, std::uint64_t value, std::size_t width) {
    // A date's fields mostly fill their width exactly: written digit by digit from the end.
    if ((width == 2 && value < 100) || (width == 4 && value < 10000)) {
        for (std::size_t at = width; at > 0; --at, value /= 10)
            into[at - 1] = static_cast<char>('0' + value % 10);
        return into + width;
    }
    char digits[20];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (; width > n; --width) *into++ = '0';
    while (n > 0) *into++ = digits[--n];
    return into;
}

// The names of a mob's lists of tagged values, in the order they are read: its attributes in two
// forms, then its user comments.
constexpr std::array<std::string_view, 3> taggedLists{"MobAttributeList-", "Attributes-", "UserComments-"};
constexpr std::size_t userComments = 2;

// A child storage of one of the lists looked for, by its brace key.
struct Listed {
    std::size_t list;
    std::int64_t key;
    std::int32_t index;
};

// List by list, each ordered by key, those of one key in the directory's order.
void sortListed(std::vector<Listed>& listed) {
    const auto before = [](const Listed& a, const Listed& b) {
        return a.list != b.list ? a.list < b.list : a.key < b.key;
    };
    if (listed.size() > 32) {
        std::stable_sort(listed.begin(), listed.end(), before);
        return;
    }
    // A few, sorted in place without the buffer a merge sort takes.
    for (std::size_t i = 1; i < listed.size(); ++i)
        for (std::size_t at = i; at > 0 && before(listed[at], listed[at - 1]); --at)
            std::swap(listed[at], listed[at - 1]);
}

// The object's child storages whose names contain any of `lists`, once for each list named in them.
template <std::size_t count>
std::vector<Listed> listedStorages(const AAFObject& object,
                                   const std::array<std::string_view, count>& lists) {
    std::vector<Listed> listed;
    for (const auto& storage : object.store()->childStorages(object.dirIndex()))
        for (std::size_t list = 0; list < count; ++list)
            if (storage.name.find(lists[list]) != std::string_view::npos)
                listed.push_back({list, StoredValues::storageNameIndex(storage.name), storage.index});
    sortListed(listed);
    return listed;
}

void append(std::vector<AAFObject>& out, std::vector<AAFObject>&& values) {
    out.insert(out.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
}

} // namespace

// One pass over the mob's child storages finds all three lists.
std::vector<AAFObject> StoredValues::taggedValues(const AAFObject& mob) {
    std::vector<AAFObject> out;
    const auto listed = listedStorages(mob, taggedLists);
    if (listed.empty()) return out;
    out.reserve(listed.size());
    for (const auto& storage : listed) {
        auto child = mob.store()->object(storage.index);
        if (!child) continue;
        auto values = namedChildren(*child, "TaggedVa");
        if (!values.empty()) append(out, std::move(values));
        else if (storage.list != userComments && child->has(pid::taggedValueName))
            out.push_back(std::move(*child));
    }
    return out;
}

std::vector<AAFObject> StoredValues::namedChildren(const AAFObject& object, std::string_view nameContains) {
    std::vector<AAFObject> out;
    const auto listed = listedStorages(object, std::array{nameContains});
    out.reserve(listed.size());
    for (const auto& storage : listed)
        if (auto loaded = object.store()->object(storage.index)) out.push_back(std::move(*loaded));
    return out;
}

namespace {

// The usual few hexadecimal digits, too few to overflow; nothing for any other text.
std::optional<std::int64_t> shortHex(std::string_view digits) {
    if (digits.empty() || digits.size() > 15) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        const int digit = kadro::hexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

std::int64_t StoredValues::storageNameIndex(std::string_view name) {
    const auto open = name.rfind('{'), close = name.rfind('}');
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open + 1) return 0;
    auto digits = name.substr(open + 1, close - open - 1);
    const bool negative = digits.front() == '-';
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    std::int64_t value = 0;
    if (const auto quick = shortHex(digits)) {
        value = *quick;
    } else {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return 0;
    }
    return negative ? -value : value;
}

std::optional<std::string> StoredValues::indirectString(const Value& bytes) {
    if (!bytes || bytes->size() <= 16 || (*bytes)[1] != 0x00) return std::nullopt;
    const auto& b = *bytes;
    const std::span<const std::uint8_t> value(b.data() + 17, b.size() - 17);
    if (b[2] == 0x07 && b[3] == 0x01) {
        if (value.size() < 4) return std::nullopt;
        return std::to_string(static_cast<std::int32_t>(loadU32LE(value.data())));
    }
    if (b[2] == 0x07 && b[3] == 0x02) {
        if (value.size() < 8) return std::nullopt;
        return std::to_string(static_cast<std::int64_t>(loadU64LE(value.data())));
    }
    if (b[2] == 0x02 && b[3] == 0x10) {
        auto text = utf16String(value);
        if (text.empty()) return std::nullopt;
        return text;
    }
    return std::nullopt;
}

std::optional<std::int32_t> StoredValues::indirectI32(const Value& bytes) {
    if (!bytes || bytes->size() <= 20) return std::nullopt;
    return static_cast<std::int32_t>(loadU32LE(bytes->data() + 17));
}

std::optional<std::string> StoredValues::dateString(const Value& bytes) {
    if (!bytes || bytes->size() < 8) return std::nullopt;
    const auto& b = *bytes;
    char text[32];
    char* end = writePadded(text, loadU16LE(b.data()), 4);
    for (const auto& [at, separator] : {std::pair{2, '-'}, {3, '-'}, {4, ' '}, {5, ':'}, {6, ':'}}) {
        *end++ = separator;
        end = writePadded(end, b[static_cast<std::size_t>(at)], 2);
    }
    return std::string(text, end);
}

std::string StoredValues::utf16String(std::span<const std::uint8_t> bytes) {
    return decodeUTF16LEReplacing(bytes);
}

} // namespace morvane
