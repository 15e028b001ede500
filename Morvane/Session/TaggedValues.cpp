// The engine's readers of child storages, tagged values and indirect values.
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/ObjectModel/AAFObjectStore.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/Session/AAFSessionEngine.h"

#include <algorithm>
#include <charconv>

namespace morvane {

namespace {
} // namespace

std::vector<AAFObject> AAFSessionEngine::taggedValues(const AAFObject& mob) {
    std::vector<AAFObject> out;
    for (const auto* list : {"MobAttributeList-", "Attributes-"}) {
        for (const auto& child : namedChildren(mob, list)) {
            auto values = namedChildren(child, "TaggedVa");
            if (!values.empty()) out.insert(out.end(), values.begin(), values.end());
            else if (child.has(pid::taggedValueName)) out.push_back(child);
        }
    }
    for (const auto& comments : namedChildren(mob, "UserComments-")) {
        auto values = namedChildren(comments, "TaggedVa");
        out.insert(out.end(), values.begin(), values.end());
    }
    return out;
}

std::vector<AAFObject> AAFSessionEngine::namedChildren(const AAFObject& object, std::string_view nameContains) {
    std::vector<std::pair<std::int64_t, AAFObject>> found;
    for (const auto& storage : object.store()->childStorages(object.dirIndex())) {
        if (storage.name.find(nameContains) == std::string_view::npos) continue;
        if (auto loaded = object.store()->object(storage.index))
            found.emplace_back(storageNameIndex(storage.name), std::move(*loaded));
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<AAFObject> out;
    out.reserve(found.size());
    for (auto& [key, value] : found) out.push_back(std::move(value));
    return out;
}

std::int64_t AAFSessionEngine::storageNameIndex(std::string_view name) {
    const auto open = name.rfind('{'), close = name.rfind('}');
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open + 1) return 0;
    auto digits = name.substr(open + 1, close - open - 1);
    const bool negative = digits.front() == '-';
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return 0;
    return negative ? -value : value;
}

std::optional<std::string> AAFSessionEngine::indirectString(const Value& bytes) {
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
    if (!bytes || bytes->size() <= 20) return std::nullopt;
    return static_cast<std::int32_t>(loadU32LE(bytes->data() + 17));
}

} // namespace morvane
