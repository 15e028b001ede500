// The engine's readers of child storages, tagged values and indirect values.
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/ObjectModel/AAFObjectStore.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/Session/AAFSessionEngine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>

namespace morvane {

namespace {

// Matched anywhere inside a storage name. The order here is the order in which taggedValues
// returns the values, and holdsTaggedValues reads the same array, so both stay in step when an
// entry changes.
constexpr std::array<std::string_view, 2> attributeLists{"MobAttributeList-", "Attributes-"};
constexpr std::string_view userComments = "UserComments-";

// Whether any child storage of the mob is one of its tagged value lists: most mobs have none.
bool holdsTaggedValues(const AAFObject& mob) {
    // One pass over the directory names, loading no object, spares such a mob the three separate
    // passes that taggedValues would make through namedChildren.
    const auto storages = mob.store()->childStorages(mob.dirIndex());
    return std::any_of(storages.begin(), storages.end(), [](const auto& storage) {
        return storage.name.find(userComments) != std::string_view::npos ||
               std::any_of(attributeLists.begin(), attributeLists.end(), [&storage](std::string_view list) {
                   return storage.name.find(list) != std::string_view::npos;
               });
    });
}

void append(std::vector<AAFObject>& out, std::vector<AAFObject>&& values) {
    out.insert(out.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
}

} // namespace

std::vector<AAFObject> AAFSessionEngine::taggedValues(const AAFObject& mob) {
    std::vector<AAFObject> out;
    if (!holdsTaggedValues(mob)) return out;
    for (const auto list : attributeLists) {
        for (auto& child : namedChildren(mob, list)) {
            auto values = namedChildren(child, "TaggedVa");
            // A matching child is either a list, whose inner values are taken, or a tagged value
            // itself. The second case holds only when nothing was found inside and the child has a
            // name property; other children are dropped.
            if (!values.empty()) append(out, std::move(values));
            else if (child.has(pid::taggedValueName)) out.push_back(std::move(child));
        }
    }
    for (const auto& comments : namedChildren(mob, userComments))
        append(out, namedChildren(comments, "TaggedVa"));
    return out;
}

std::vector<AAFObject> AAFSessionEngine::namedChildren(const AAFObject& object, std::string_view nameContains) {
    std::vector<AAFObject> out;
    std::vector<std::int64_t> keys;
    for (const auto& storage : object.store()->childStorages(object.dirIndex())) {
        if (storage.name.find(nameContains) == std::string_view::npos) continue;
        if (auto loaded = object.store()->object(storage.index)) {
            out.push_back(std::move(*loaded));
            // The key is added only once the object has loaded, so keys[i] belongs to out[i]. A
            // storage that fails to load leaves no gap in either.
            keys.push_back(storageNameIndex(storage.name));
        }
    }
    // The directory mostly lists them in order already.
    if (std::is_sorted(keys.begin(), keys.end())) return out;
    // Positions are sorted instead of objects, so each object moves once: keys {2, 0, 1} give
    // order {1, 2, 0}. The stable sort keeps directory order among equal keys, such as several
    // names that yield 0.
    std::vector<std::size_t> order(out.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](auto a, auto b) { return keys[a] < keys[b]; });
    std::vector<AAFObject> sorted;
    sorted.reserve(out.size());
    for (const auto at : order) sorted.push_back(std::move(out[at]));
    return sorted;
}

std::int64_t AAFSessionEngine::storageNameIndex(std::string_view name) {
    const auto open = name.rfind('{'), close = name.rfind('}');
    // Also covers "{}" and a last "}" that stands before the last "{", so digits.front() below has
    // a character to read.
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open + 1) return 0;
    auto digits = name.substr(open + 1, close - open - 1);
    const bool negative = digits.front() == '-';
    // from_chars accepts no plus sign, so the sign is taken off first: "{1f}" gives 31 and "{-a}"
    // gives -10.
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // The whole text must be a number: "{1g}" stops at the g and gives 0, as does a lone sign or a
    // value beyond 64 bits.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return 0;
    return negative ? -value : value;
}

std::optional<std::string> AAFSessionEngine::indirectString(const Value& bytes) {
    // Bytes 1 to 3 choose the type and the value starts at byte 17. With exactly 17 bytes the
    // value is empty, and each branch below then returns nothing.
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

std::optional<std::int32_t> AAFSessionEngine::indirectI32(const Value& bytes) {
    // Four value bytes after the first 17 need at least 21 in all.
    if (!bytes || bytes->size() <= 20) return std::nullopt;
    return static_cast<std::int32_t>(loadU32LE(bytes->data() + 17));
}

} // namespace morvane
