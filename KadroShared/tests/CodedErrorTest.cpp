/*
 * Tries the error template with a small enum and payload defined only for this test. One test
 * compares errors that differ in a single part; the other throws one, catches it as a standard
 * exception and gets the typed details back.
 */
#include "KadroShared/Core/Utils/CodedError.h"

#include <gtest/gtest.h>

#include <string>

namespace kadro {
namespace {

enum class Door { locked, missing, stuck };

// The comparison of two errors includes their payloads, so the payload type has to supply ==.
struct DoorPlace {
    std::string room;
    int floor = 0;
    bool operator==(const DoorPlace&) const = default;
};

using DoorError = CodedError<Door, DoorPlace>;

TEST(CodedError, EqualOnlyWhenCasePayloadAndTextAreEqual) {
    const DoorError base(Door::locked, {"hall", 1}, "the hall door is locked");
    struct Case {
        const char* name;
        DoorError other;
        bool equal;
    };
    // Each row after the first differs from the base in one part only, so the name of a failing
    // row tells which part was overlooked.
    const Case cases[] = {
        {"same", DoorError(Door::locked, {"hall", 1}, "the hall door is locked"), true},
        {"case", DoorError(Door::stuck, {"hall", 1}, "the hall door is locked"), false},
        {"payload", DoorError(Door::locked, {"hall", 2}, "the hall door is locked"), false},
        {"text", DoorError(Door::locked, {"hall", 1}, "locked"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base == c.other, c.equal) << c.name;
}

TEST(CodedError, ThrownAsStandardExceptionWithItsText) {
    try {
        throw DoorError(Door::missing, {"cellar", -1}, "no cellar door");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "no cellar door");
        // Catching by reference keeps the whole object, so the cast can reach the kind and payload
        // that std::exception does not offer.
        const auto* door = dynamic_cast<const DoorError*>(&e);
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->kind(), Door::missing);
        EXPECT_EQ(door->payload().room, "cellar");
        EXPECT_TRUE(door->isOneOf({Door::stuck, Door::missing}));
        EXPECT_FALSE(door->isOneOf({Door::locked}));
    }
}

} // namespace
} // namespace kadro
