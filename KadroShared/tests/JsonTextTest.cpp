#include "KadroShared/Core/Coding/JsonText.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

TEST(JsonText, DatesAndDataBecomeTextThatDecodesBack) {
    const Date when = *Date::fromIso8601("2025-03-07T13:05:09.042Z");
    const Data bytes{0x00, 0xFB, 0xFF, 0x10};
    const Json value = {{"createdAt", dateValue(when)},
                        {"blob", Json::binary(bytes)},
                        {"list", Json::array({dateValue(Date{}), 1, "x"})},
                        {"name", "Caf\xC3\xA9"}};
    const std::string text = jsonText(value);
    EXPECT_NE(text.find("\"createdAt\": \"2025-03-07T13:05:09.042Z\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"blob\": \"APv/EA==\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"2001-01-01T00:00:00Z\""), std::string::npos) << text;

    const Json back = parseJsonText(text);
    EXPECT_EQ(decode<Date>(back["createdAt"]), when);
    EXPECT_EQ(decode<Data>(back["blob"]), bytes);
    EXPECT_EQ(back["name"], "Caf\xC3\xA9");
    EXPECT_EQ(jsonText(Json{{"a", 1}}, -1), "{\"a\":1}");
}

TEST(JsonText, MalformedTextFailsWithDecodingError) {
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "{} trailing", "nul"}) {
        EXPECT_THROW(parseJsonText(bad), DecodingError) << bad;
    }
    EXPECT_EQ(parseJsonText(" {\"k\": [1, 2.5, null]} "), Json::parse(R"({"k":[1,2.5,null]})"));
}

} // namespace
} // namespace kadro
