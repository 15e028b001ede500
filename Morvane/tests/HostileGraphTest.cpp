// Object graphs no writer produces, built to make walks exponential: each must end quickly with a
// named parse error, through the engine and through the facade.
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "Morvane/tests/SessionEngineTestFile.h"
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::testing;
using namespace morvane::testing::engine;

namespace {

// A sequence whose components index lists element 0 `repeats` times; element 0 is `inner`.
TestObject repeatingSequence(const TestObject& inner, int repeats) {
    const std::string name = "Components-" + StorageName::hex(pid::sequenceComponents);
    Bytes index = le(static_cast<std::uint64_t>(repeats), 4);
    for (const auto v : {std::uint32_t{1}, std::uint32_t{0xFFFFFFFF}}) {
        const Bytes b = le(v, 4);
        index.insert(index.end(), b.begin(), b.end());
    }
    for (int i = 0; i < repeats; ++i) index.insert(index.end(), {0, 0, 0, 0});
    TestObject s(AAFWellKnownIDs::sequence);
    s.weakRef(pid::componentDataDefinition, AAFWellKnownIDs::dataDefSound);
    s.raw(pid::sequenceComponents, 0x32, utf16(name));
    s.extra(streamNode(name + " index", std::move(index)));
    s.extra(inner.node(StorageName::elementName(name, 0)));
    return s;
}

// A sequence whose operation-group inputs name the same collection as its components, so every
// walk that looks at both reaches its one child twice.
TestObject aliasedSequence(const TestObject& inner) {
    auto s = sequence({inner});
    s.raw(pid::operationGroupInputSegments, 0x32, utf16("Objs-" + StorageName::hex(pid::sequenceComponents)));
    return s;
}

TestObject nested(int depth, const std::function<TestObject(const TestObject&)>& wrap) {
    TestObject object = sourceClip(0x20);
    for (int level = 0; level < depth; ++level) object = wrap(object);
    return fileRoot({composition({slot(object)}, 0x10)});
}

morvane::AAFParseError parseErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const morvane::AAFParseError& error) {
        return error;
    }
    throw std::runtime_error("the read ended without a parse error");
}

} // namespace

TEST(HostileGraphTest, repeatedElementKeysAreRefused) {
    // 4^12 visits if each repeat were walked.
    const auto root = nested(12, [](const TestObject& inner) { return repeatingSequence(inner, 4); });
    const auto error = parseErrorOf([&] { NativeAAFValidator::tracks(engineFor(root)); });
    EXPECT_EQ(error.kind(), morvane::AAFParseError::Case::unsupported);
    EXPECT_NE(error.payload().find("more than once"), std::string::npos) << error.payload();

    // The same file once through the facade, as a user would open it.
    kadro::testing::ScratchFolder folder;
    const auto file = folder / "repeats.aaf";
    const auto image = compoundImage(root.rootChildren(), root.classID());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    EXPECT_THROW(NativeAAFValidator().sessionJSON(file), morvane::AAFParseError);
    EXPECT_THROW(NativeAAFValidator().automation(file), morvane::AAFParseError);

    // Lists too long to compare pair by pair are refused alike.
    const auto longList = nested(1, [](const TestObject& inner) { return repeatingSequence(inner, 40); });
    EXPECT_EQ(parseErrorOf([&] { NativeAAFValidator::tracks(engineFor(longList)); }).kind(),
              morvane::AAFParseError::Case::unsupported);

    // One listing of each key is a normal file.
    const auto once = nested(12, [](const TestObject& inner) { return repeatingSequence(inner, 1); });
    const auto tracks = NativeAAFValidator::tracks(engineFor(once));
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].clips.size(), 1u);
}

TEST(HostileGraphTest, visitBudgetEndsAnExponentialWalk) {
    // 2^40 visits without a budget: collections shared between properties have no repeated key.
    const auto root = nested(40, aliasedSequence);
    const auto engine = engineFor(root);
    const auto error = parseErrorOf([&] { NativeAAFValidator::tracks(engine); });
    EXPECT_EQ(error.kind(), morvane::AAFParseError::Case::unsupported);
    const auto budget = std::to_string(engine.aaf().store()->visitBudget());
    EXPECT_NE(error.payload().find(budget + " object visits"), std::string::npos) << error.payload();
    EXPECT_LE(engine.aaf().store()->visits(), engine.aaf().store()->visitBudget() + 1);
}

TEST(HostileGraphTest, aMobIsWalkedOnlyWhenItsRecordIsFound) {
    namespace made = morvane::testing::engine; // other tests of the batch have helpers of these names
    TestObject reached = made::mob(AAFWellKnownIDs::masterMob, 1, {made::slot(made::sourceClip(3))});
    reached.string(pid::mobName, "Reached");
    const auto hostile =
        made::mob(AAFWellKnownIDs::masterMob, 2, {made::slot(repeatingSequence(made::sourceClip(3), 4))});
    const auto maps = engineFor(made::fileRoot({reached, hostile})).mobMaps();
    ASSERT_EQ(maps.size(), 2u);
    ASSERT_TRUE(maps.find(made::mobIDBytes(1)));
    EXPECT_EQ(maps.find(made::mobIDBytes(1))->name, "Reached");
    EXPECT_EQ(parseErrorOf([&] { maps.find(made::mobIDBytes(2)); }).kind(),
              morvane::AAFParseError::Case::unsupported);
}
