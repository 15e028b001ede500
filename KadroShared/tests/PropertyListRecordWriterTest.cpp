// A record written straight into a binary property list is the list its JSON coding gives, however
// the keys of one kind of record come, go, repeat or stand out of order from one record to the next.
#include "KadroShared/Core/Coding/BinaryPropertyListRecordWriter.h"
#include "KadroShared/Core/Coding/PropertyList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kadro::plist {
namespace {

// Keys given out of text order, and "scene" twice: the later value is the one kept.
struct WrittenSlate {
    std::string scene;
    std::optional<std::string> take;
    std::optional<std::int64_t> frames;
    std::string angle;
    std::string sceneAgain;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, WrittenSlate>& r) {
    f.required("scene", r.scene);
    f.optional("take", r.take);
    f.optional("frames", r.frames);
    f.required("angle", r.angle);
    f.required("scene", r.sceneAgain);
}

struct WrittenReel {
    std::vector<WrittenSlate> slates;
    std::optional<WrittenSlate> lead;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, WrittenReel>& r) {
    f.defaulted("slates", r.slates);
    f.optional("lead", r.lead);
}

} // namespace

TEST(PropertyListRecordWriter, KeysThatComeGoAndRepeatWriteAsTheJSONCodingDoes) {
    WrittenReel reel;
    reel.slates = {{"1", "a", 10, "wide", "1A"}, {"2", {}, {}, "close", "2A"}, {"3", "c", {}, "wide", "3A"},
                   {"4", {}, 40, "over", "4A"},  {"5", "e", 50, "wide", "5A"}, {"6", "f", 60, "wide", "6A"}};
    reel.lead = reel.slates[1];
    EXPECT_EQ(BinaryPropertyListRecordWriter::write(reel), toBinary(encode(reel)));
    EXPECT_EQ(BinaryPropertyListRecordWriter::write(reel, "value"), toBinary(Json{{"value", encode(reel)}}));
    // Written again: the orders found for the first list serve the second.
    reel.slates.pop_back();
    reel.lead = reel.slates.front();
    EXPECT_EQ(BinaryPropertyListRecordWriter::write(reel), toBinary(encode(reel)));
}

} // namespace kadro::plist
