/*
 * Gives flag sets typed set algebra on one unsigned integer, usable in constant expressions. The
 * named operations do the bit work and return Derived, built through its constructor from Raw; the
 * operators forward to them, except equality, which compares the raw values. insert, remove and
 * subtract change the set in place.
 */
#pragma once
#include <initializer_list>
#include <type_traits>

namespace quillon {

// A set of bit flags over an unsigned raw value. `Derived` names the concrete set type so that
// the operations return it, never the base.
template <class Derived, class Raw> struct OptionSet {
    static_assert(std::is_unsigned_v<Raw>);
    Raw rawValue = 0;

    constexpr OptionSet() = default;
    constexpr explicit OptionSet(Raw raw) : rawValue(raw) {}
    constexpr OptionSet(std::initializer_list<Derived> members) {
        for (auto m : members)
            rawValue = static_cast<Raw>(rawValue | m.rawValue);
    }

    constexpr bool isEmpty() const { return rawValue == 0; }
    // Every bit of m must be present: 0b0110 contains 0b0100 but not 0b1100, and the empty set is
    // always contained.
    constexpr bool contains(Derived m) const { return (rawValue & m.rawValue) == m.rawValue; }
    constexpr bool isSubset(Derived other) const { return (rawValue & ~other.rawValue) == 0; }
    constexpr bool isSuperset(Derived other) const { return other.isSubset(self()); }
    constexpr bool isDisjoint(Derived other) const { return (rawValue & other.rawValue) == 0; }

    constexpr Derived unionWith(Derived o) const { return Derived(static_cast<Raw>(rawValue | o.rawValue)); }
    constexpr Derived intersection(Derived o) const {
        return Derived(static_cast<Raw>(rawValue & o.rawValue));
    }
    constexpr Derived symmetricDifference(Derived o) const {
        return Derived(static_cast<Raw>(rawValue ^ o.rawValue));
    }
    constexpr Derived subtracting(Derived o) const {
        // The operators widen a narrow Raw to int, so the cast brings the result back: for 8 bits,
        // 0x07 without 0x02 is 0x05.
        return Derived(static_cast<Raw>(rawValue & ~o.rawValue));
    }

    constexpr void insert(Derived m) { rawValue = static_cast<Raw>(rawValue | m.rawValue); }
    constexpr void remove(Derived m) { rawValue = static_cast<Raw>(rawValue & ~m.rawValue); }
    constexpr void subtract(Derived o) { remove(o); }

    friend constexpr Derived operator|(Derived a, Derived b) { return a.unionWith(b); }
    friend constexpr Derived operator&(Derived a, Derived b) { return a.intersection(b); }
    friend constexpr Derived operator^(Derived a, Derived b) { return a.symmetricDifference(b); }
    friend constexpr bool operator==(Derived a, Derived b) { return a.rawValue == b.rawValue; }

private:
    // Rebuilds the derived value from the bits, with no downcast of this.
    constexpr Derived self() const { return Derived(rawValue); }
};

} // namespace quillon
