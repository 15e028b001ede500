/*
 * Takes presets and audio output devices through their JSON form and back. Each test decodes a
 * literal, checks what came out, encodes it for another round, then feeds in malformed objects
 * that must raise DecodingError.
 */
#include "KadroShared/Models/Settings/AudioOutputDevice.h"
#include "KadroShared/Models/Settings/SettingsPreset.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

TEST(Preset, KeyedForm) {
    auto preset = decode<SettingsPreset>(Json::parse(R"({"name":"Features","settings":{}})"));
    EXPECT_EQ(preset.name, "Features");
    // An empty settings object gives the defaults, while leaving out the settings key is an error,
    // as the first bad text below shows.
    EXPECT_EQ(preset.settings, ImportSettings{});
    // Decoding migrates the factory colours once; after that a round trip is stable.
    auto stored = decode<SettingsPreset>(encode(preset));
    EXPECT_EQ(decode<SettingsPreset>(encode(stored)), stored);
    for (const char* bad : {R"({"name":"Features"})", R"({"name":3,"settings":{}})", R"({"settings":{}})",
                            R"({"name":"x","settings":{"namingStyle":"Upper"}})"})
        EXPECT_THROW(decode<SettingsPreset>(Json::parse(bad)), DecodingError) << bad;

    auto other = preset;
    // The inequality holds only while createsBackup is off by default, since preset carries the
    // default settings.
    other.settings.createsBackup = true;
    EXPECT_NE(other, preset);
}

TEST(Preset, AudioOutputDevice) {
    auto device = decode<AudioOutputDevice>(Json::parse(R"({"name":"Studio Monitors"})"));
    EXPECT_EQ(device.uid, std::nullopt);
    // A missing uid is left out again on encoding, not written as null.
    EXPECT_EQ(encode(device), Json::parse(R"({"name":"Studio Monitors"})"));
    auto withUid = decode<AudioOutputDevice>(Json::parse(R"({"uid":"hw:1,0","name":"Studio Monitors"})"));
    EXPECT_EQ(withUid.uid, "hw:1,0");
    EXPECT_NE(withUid, device);
    EXPECT_EQ(decode<AudioOutputDevice>(encode(withUid)), withUid);
    for (const char* bad : {R"({"uid":"hw:1,0"})", R"({"name":null})", R"({"uid":1,"name":"x"})"})
        EXPECT_THROW(decode<AudioOutputDevice>(Json::parse(bad)), DecodingError) << bad;
}

} // namespace
} // namespace kadro
