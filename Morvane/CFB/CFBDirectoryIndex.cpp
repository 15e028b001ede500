#include "Morvane/CFB/CFBDirectoryIndex.h"

#include "KadroShared/Core/Utils/WordText.h"
#include <cstring>
#include <memory>
#include <utility>

namespace morvane {

namespace {

std::size_t hashOf(std::string_view name) {
    return static_cast<std::size_t>(kadro::wordHash(name.data(), name.size()));
}

// The part of a hash a slot keeps: the bits above those that place it.
std::uint32_t tagOf(std::size_t hash) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
}

} // namespace

void CFBDirectoryIndex::list(CFBDirectoryRecord::Links* links) {
    const auto n = size_;
    // Each entry is placed once, and a walk stacks at most one link per entry it places, so the
    // arrays are sized once and filled by position.
    childStart_ = std::make_unique_for_overwrite<std::int32_t[]>(n + 1);
    childList_ = std::make_unique_for_overwrite<std::int32_t[]>(n);
    childUnits_ = std::make_unique_for_overwrite<std::uint8_t[]>(n);
    tableOf_ = std::make_unique_for_overwrite<std::int32_t[]>(n);
    const auto stack = std::make_unique_for_overwrite<std::uint32_t[]>(n);
    // Through plain pointers: the stores into one array are then not taken to change the others.
    auto* const starts = childStart_.get();
    auto* const list = childList_.get();
    auto* const units = childUnits_.get();
    // A placed entry's units are taken, and marked in its links with a count no name has: each
    // entry goes under one storage at most.
    constexpr std::uint8_t placedMark = 0xFF;
    std::int32_t tables = 0;
    std::size_t placed = 0;
    bool backward = false, twice = false;
    for (std::size_t i = 0; i < n; ++i) {
        const auto first = placed;
        starts[i] = static_cast<std::int32_t>(first);
        std::uint32_t s = links[i].child;
        if (s >= n) continue;
        // The left link is stacked and the right one followed at once, as popping it would.
        std::size_t top = 0;
        for (;;) {
            auto& at = links[s];
            if (at.units != placedMark) {
                backward |= s <= i;
                units[placed] = std::exchange(at.units, placedMark);
                list[placed++] = static_cast<std::int32_t>(s);
                // Most links are "none": only entries are stacked.
                if (at.left < n) stack[top++] = at.left;
                if (at.right < n) {
                    s = at.right;
                    continue;
                }
            } else {
                twice = true;
            }
            if (top == 0) break;
            s = stack[--top];
        }
        if (placed - first > scanLimit) tableOf_[i] = tables++;
    }
    starts[n] = static_cast<std::int32_t>(placed);
    listed_ = placed;
    listsBackward_ = backward;
    linksTwice_ = twice;
    tables_ = std::make_unique<Table[]>(static_cast<std::size_t>(tables));
}

template <typename Names>
std::size_t CFBDirectoryIndex::findSlot(const Slots& slots, std::size_t hash, Names names) {
    const std::size_t mask = slots.size() - 1;
    const auto tag = tagOf(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const auto& slot = slots[i];
        if (slot.child < 0 || (slot.tag == tag && names(slot.child))) return i;
    }
}

std::int32_t CFBDirectoryIndex::scan(std::span<const std::int32_t> list, const CFBDirectoryRecord::Sought& name) const {
    if (!name.hasLength()) {
        for (const auto c : list)
            if (nameIs(c, name)) return c;
        return -1;
    }
    // Only names of as many units are read: their lengths lie beside the list.
    const auto length = name.text().size();
    if (length > CFBEntryName::capacity) return -1;
    const auto* const units = childUnits_.get() + (list.data() - childList_.get());
    if (list.size() <= scanLimit) {
        for (std::size_t k = 0; k < list.size(); ++k)
            if (units[k] == length && unitsAre(list[k], name)) return list[k];
        return -1;
    }
    const auto* const end = units + list.size();
    for (const auto* at = units; (at = static_cast<const std::uint8_t*>(std::memchr(at, static_cast<int>(length),
                                                                                     static_cast<std::size_t>(end - at))));
         ++at)
        if (const auto c = list[static_cast<std::size_t>(at - units)]; unitsAre(c, name)) return c;
    return -1;
}

const CFBDirectoryIndex::Slots& CFBDirectoryIndex::build(Table& table, std::span<const std::int32_t> list) const {
    std::size_t capacity = 16;
    while (capacity < 2 * list.size()) capacity *= 2;
    auto made = std::make_unique<Slots>(capacity);
    CFBEntryName decoded, heldDecoded;
    for (const auto c : list) {
        const auto name = this->name(c, decoded);
        const auto hash = hashOf(name);
        const auto sameName = [&](std::int32_t held) { return this->name(held, heldDecoded) == name; };
        auto& slot = (*made)[findSlot(*made, hash, sameName)];
        if (slot.child < 0) slot = {c, tagOf(hash)}; // the first child under a name keeps it
    }
    const Slots* expected = nullptr;
    if (table.slots.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return *made.release();
    return *expected;
}

std::int32_t CFBDirectoryIndex::child(std::int32_t parent, std::string_view name) const {
    return child(parent, CFBDirectoryRecord::Sought(name));
}

std::int32_t CFBDirectoryIndex::child(std::int32_t parent, const CFBDirectoryRecord::Sought& sought) const {
    const auto list = children(parent);
    if (list.size() <= scanLimit) return scan(list, sought);
    auto& table = tables_[static_cast<std::size_t>(tableOf_[static_cast<std::size_t>(parent)])];
    const auto* slots = table.slots.load(std::memory_order_acquire);
    if (!slots) {
        if (table.scans.fetch_add(1, std::memory_order_relaxed) < scansBeforeTable) return scan(list, sought);
        slots = &build(table, list);
    }
    const auto named = [&](std::int32_t held) { return nameIs(held, sought); };
    return (*slots)[findSlot(*slots, hashOf(sought.text()), named)].child;
}

bool CFBDirectoryIndex::nameIs(std::int32_t entry, const CFBDirectoryRecord::Sought& name) const {
    if (!name.hasLength()) return recordAt(entry).nameIs(name);
    return nameUnits(entry) == name.text().size() && unitsAre(entry, name);
}

} // namespace morvane
