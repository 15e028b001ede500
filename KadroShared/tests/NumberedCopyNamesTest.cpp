// The host's numbered copies: which names read as one, and a counter that would pass 64 bits.
#include "KadroShared/Core/Utils/NumberedCopyNames.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace kadro {
namespace {

// A numbered name has digits and nothing else after its last dot. To be a copy of another name,
// all that stands before that dot must equal the other name, case included: "FX.1.2" is a copy of
// "FX.1" but not of "FX".
TEST(NumberedCopyNames, WhichNamesReadAsCopies) {
    struct Case {
        const char* name;
        const char* of;
        bool numbered, copy;
    };
    for (const auto& c : {Case{"FX.1", "FX", true, true}, Case{"FX.12", "FX", true, true},
                          Case{"FX.1.2", "FX.1", true, true}, Case{"FX.1.2", "FX", true, false},
                          Case{"FX 2", "FX", false, false}, Case{"FX.", "FX", false, false},
                          Case{"FX.2a", "FX", false, false}, Case{"FX.1", "F", true, false},
                          Case{"fx.1", "FX", true, false}, Case{".1", "", true, true},
                          Case{"FX", "FX", false, false}}) {
        EXPECT_EQ(NumberedCopyNames::isNumbered(c.name), c.numbered) << c.name;
        EXPECT_EQ(NumberedCopyNames::isCopyOf(c.name, c.of), c.copy) << c.name << " of " << c.of;
    }
}

TEST(NumberedCopyNames, ACounterPastTheLimitThrows) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // The counter for "A" already stands at the largest 64-bit value and that copy is taken. The
    // next number would overflow a signed integer, so the call throws.
    NumberedCopyNames names{{"A", "A." + std::to_string(max)}, {{"A", max}}};
    EXPECT_THROW(names.uniquify("A"), std::overflow_error);
}

} // namespace
} // namespace kadro
