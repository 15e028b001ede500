#pragma once
// Hashing of records over several fields.
#include "KadroShared/Core/Coding/FieldVisitor.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <ranges>
#include <utility>

namespace kadro {

inline void hashCombine(std::size_t& seed, std::size_t h) noexcept {
    seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// The hash of one value: std::hash where there is one (0 and -0 alike), else optionals, pairs and
// ranges folded over their parts.
template <class T> std::size_t hashOf(const T& value) noexcept {
    if constexpr (std::floating_point<T>) {
        return std::hash<T>{}(value == 0 ? T(0) : value);
    } else if constexpr (requires { std::hash<T>{}(value); }) {
        return std::hash<T>{}(value);
    } else if constexpr (requires { value.has_value(); *value; }) {
        return value ? hashOf(*value) : static_cast<std::size_t>(-3333);
    } else if constexpr (requires { value.first; value.second; }) {
        std::size_t seed = hashOf(value.first);
        hashCombine(seed, hashOf(value.second));
        return seed;
    } else {
        static_assert(std::ranges::range<T>, "no hash for this field");
        std::size_t seed = 0;
        for (const auto& e : value) hashCombine(seed, hashOf(e));
        return seed;
    }
}

template <class... T> std::size_t hashValues(const T&... values) noexcept {
    std::size_t seed = 0;
    (hashCombine(seed, hashOf(values)), ...);
    return seed;
}

// The hash of each field, as hashOf gives it.
struct FieldValueHash {
    template <class T> std::size_t operator()(const T& value) const noexcept { return hashOf(value); }
};

// Folds the hash of every field of a record's `fields` table, as `ValueHash` gives it, in the table's order.
template <class ValueHash = FieldValueHash> class FieldHasher : public FieldVisitor<FieldHasher<ValueHash>> {
public:
    template <class T> void visit(const T& value) { hashCombine(seed_, ValueHash{}(value)); }
    std::size_t value() const noexcept { return seed_; }

private:
    std::size_t seed_ = 0;
};

// The hash of a record with a `fields` table, from every field in the table's order.
template <class ValueHash = FieldValueHash, class Record>
std::size_t hashFields(const Record& record) {
    FieldHasher<ValueHash> h;
    fields(h, record);
    return h.value();
}

} // namespace kadro

// Defines the std::hash<Record> declared beside a record over its `fields` table. Used at global scope
// in the record's source file, where the table is defined.
#define KADRO_RECORD_HASH(Record)                                                                      \
    std::size_t std::hash<Record>::operator()(const Record& r) const noexcept { return ::kadro::hashFields(r); }
