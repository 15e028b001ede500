#pragma once

#include "KadroShared/Models/Project/Hashing.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>

namespace norvi::editor {

// The change token of a pane's content, fed value by value; stable within one run of the process.
class ContentSignature {
public:
    template <class T> ContentSignature& add(const T& value) {
        kadro::hashCombine(seed_, std::hash<T>{}(value));
        return *this;
    }
    // Both signed zeros feed 0; other values their bit pattern.
    ContentSignature& add(double value) {
        std::uint64_t bits = 0;
        if (value != 0) std::memcpy(&bits, &value, sizeof bits);
        return add(bits);
    }
    // A marker 1 then the value, or a marker 0 for none.
    template <class T> ContentSignature& add(const std::optional<T>& value) {
        add(std::uint8_t(value.has_value()));
        if (value) add(*value);
        return *this;
    }
    // Independent of the order a set or dictionary is visited in.
    template <class Range, class Hash> ContentSignature& addUnordered(const Range& range, Hash hash) {
        std::size_t sum = 0;
        for (const auto& element : range)
            sum += hash(element);
        return add(range.size()).add(sum);
    }
    std::size_t value() const noexcept { return seed_; }

private:
    std::size_t seed_ = 0;
};

} // namespace norvi::editor
