/*
 * Checks how a drag payload is fetched from a loaded plug-in's entry point, and how the panel's
 * callbacks read the host's dictionary. The echo library answers with its arguments as a JSON
 * array, so a test sees what was passed and in which order. A lookup searches either the global
 * symbol scope or the executable of a given bundle, and resolvedEntryPoint() keeps its first
 * answer for the rest of the process, so the order of loading and looking up matters in each
 * bridge test. The callback tests load no library; they follow dictionary values through
 * PanelCallbacks to the context and its log lines.
 */
#include "NorviQuillonKit/Quillon/PanelDragPayloadBridge.h"
#include "NorviQuillonKit/Quillon/PanelBundleContext.h"
#include "NorviQuillonKit/Quillon/PanelCallbacks.h"

#include "Kadro2PanelUI/tests/EchoPluginLoaded.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <dlfcn.h>
#include "KadroShared/Testing/BuildPaths.h"

// Each case runs in a process of its own, so "looked up once per process" starts afresh in each.
using namespace quillon;

namespace {

const std::string utf8Name = "Dialog \xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB5"; // "Dialog été 🎵"

// The name can be chosen because the echo plug-in returns no payload for a clip named "refuse".
PanelDragClip plainClip(std::string name = utf8Name) {
    return PanelAudioClip(PanelURL::file("/media/Dialog 1.wav"), std::move(name), 48000, 2.5,
                          PanelStemFormat::stereo);
}

// Tempo and length go to different places than in a plain clip: the 8 beats become the fourth
// argument and 96.5 the sixth, where a plain clip has 2.5 and 0.0.
PanelDragClip tempoClip() {
    return PanelTempoAudioClip(PanelURL::file("/media/loop.wav"), "Loop", 44100, 96.5, 8,
                               PanelDurationUnit::beats, PanelStemFormat::mono);
}

// RTLD_NOW binds the symbols at load, so an unresolved one shows up as a null handle here and not
// at a later call. The handle is never closed, so the library stays loaded until the process ends.
void* loadEchoPlugin(int mode) {
    return ::dlopen(kadro::testing::build::echoPluginLibrary, RTLD_NOW | mode);
}

} // namespace

TEST(PanelDragPayloadBridge, FindsTheLoadedPluginGloballyWithoutABundleAndPassesNineArguments) {
    // RTLD_GLOBAL puts the symbols into the scope that a lookup without a bundle searches. It has
    // to come before resolvedEntryPoint(), whose first answer is kept.
    ASSERT_NE(loadEchoPlugin(RTLD_GLOBAL), nullptr) << ::dlerror();
    EXPECT_EQ(PanelBundleContext::pluginBundle(), std::nullopt);
    const auto entryPoint = PanelDragPayloadBridge::resolvedEntryPoint();
    ASSERT_NE(entryPoint, nullptr);

    const auto plain = PanelDragPayloadBridge::payload(PanelDragDescriptor(plainClip(), 7), entryPoint);
    ASSERT_TRUE(plain);
    // Both sides are parsed, so spacing and number formatting don't count. The last element is the
    // descriptor's 7, and the name must come back with its non-ASCII bytes intact.
    EXPECT_EQ(nlohmann::json::parse(*plain),
              nlohmann::json::parse(R"([1, 65538, 48000, 2.5, 1, 0.0, "/media/Dialog 1.wav", ")" + utf8Name +
                                    R"(", 7])"));
    const auto tempo = PanelDragPayloadBridge::payload(PanelDragDescriptor(tempoClip(), 0), entryPoint);
    ASSERT_TRUE(tempo);
    EXPECT_EQ(nlohmann::json::parse(*tempo),
              nlohmann::json::parse(R"([2, 1, 44100, 8.0, 2, 96.5, "/media/loop.wav", "Loop", 0])"));
    // Here the entry point is found and called but gives nothing back, which must surface as no
    // payload.
    EXPECT_EQ(PanelDragPayloadBridge::payload(PanelDragDescriptor(plainClip("refuse"), 7), entryPoint),
              std::nullopt);
}

TEST(PanelDragPayloadBridge, AnEntryPointMissingAtTheFirstLookupIsNotLookedUpAgain) {
    // A plug-in already in the global scope would be found by the first lookup, and there would be
    // no kept miss to check.
    if (kadro::testing::echoPluginLoaded()) GTEST_SKIP() << "needs a process that has not loaded the echo plug-in";
    EXPECT_EQ(PanelDragPayloadBridge::resolvedEntryPoint(), nullptr);
    ASSERT_NE(loadEchoPlugin(RTLD_GLOBAL), nullptr);
    // lookUp() searches afresh and finds the library loaded just now, while resolvedEntryPoint()
    // still repeats its earlier null.
    EXPECT_NE(PanelDragPayloadBridge::lookUp(std::nullopt), nullptr);
    EXPECT_EQ(PanelDragPayloadBridge::resolvedEntryPoint(), nullptr);

    // The context of a panel instance answers no payload then, and logs nothing.
    std::vector<std::string> lines;
    // The instance ID 3 is given so that the payload is missing for want of an entry point, not
    // because the descriptor is refused, which would be logged.
    const PanelCallbacks callbacks(
        {{"instanceID", std::int64_t{3}},
         {"log", PanelHostFunction([&](const std::string& l) { lines.push_back(l); })}});
    EXPECT_EQ(callbacks.context(nullptr).makeDragPayload(plainClip()), std::nullopt);
    EXPECT_TRUE(lines.empty());
}

TEST(PanelDragPayloadBridge, LooksInTheBundlesExecutableWhenItIsLoaded) {
    if (kadro::testing::echoPluginLoaded()) GTEST_SKIP() << "needs a process that has not loaded the echo plug-in";
    kadro::testing::ScratchFolder folder;
    const auto bundle = folder / "Kadro.aaxplugin";
    const auto executable = bundle / "Contents" / "Linux" / "Kadro2Panel.so";
    std::filesystem::create_directories(executable.parent_path());
    std::filesystem::copy_file(kadro::testing::build::echoPluginLibrary, executable);
    // The plist names the executable without an extension, while the file on disk is
    // Contents/Linux/Kadro2Panel.so; the lookup has to bridge the two.
    kadro::testing::ScratchFolder::write(
        bundle / "Contents" / "Info.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleExecutable"
        "</key><string>Kadro2Panel</string></dict></plist>");
    const auto opened = PanelPluginBundle::open(bundle);
    EXPECT_EQ(PanelDragPayloadBridge::lookUp(opened), nullptr); // not loaded: never loaded by the lookup
    // RTLD_LOCAL keeps the symbols out of the global scope, so the next two lookups can tell the
    // two search routes apart.
    ASSERT_NE(::dlopen(executable.c_str(), RTLD_NOW | RTLD_LOCAL), nullptr);
    EXPECT_EQ(PanelDragPayloadBridge::lookUp(std::nullopt), nullptr); // not in the global scope
    EXPECT_NE(PanelDragPayloadBridge::lookUp(opened), nullptr);

    // The adopted path only has to lie inside the bundle; no such library is written here.
    // Adopting must come before the first resolvedEntryPoint() of the process, or a kept null
    // would hide the bundle.
    PanelBundleContext::adopt(bundle / "Contents" / "Frameworks" / "libKadro2PanelUI.so");
    EXPECT_NE(PanelDragPayloadBridge::resolvedEntryPoint(), nullptr);
}

TEST(PanelCallbacks, ReadsTheHostDictionaryWithDefaults) {
    struct Row {
        std::string name;
        PanelHostDictionary dictionary;
        std::uint32_t instanceID;
        std::string panelType;
        std::uint32_t productID;
    };
    // 4294967295 stands for an instance ID that is absent or not a number: the text "7" is not
    // converted, while the real number 9.0 is taken as 9. Absent text becomes empty and an absent
    // product ID 0.
    const std::vector<Row> rows{
        {"text instance", {{"instanceID", std::string("7")}}, 4294967295u, "", 0},
        {"only instance", {{"instanceID", std::int64_t{7}}}, 7, "", 0},
        {"real numbers",
         {{"instanceID", 9.0}, {"identityProductID", std::int64_t{0x54737031}}},
         9,
         "",
         0x54737031},
        {"all",
         {{"instanceID", std::int64_t{1}},
          {"panelType", std::string("P")},
          {"identityName", std::string("N")}},
         1,
         "P",
         0},
        {"empty", {}, 4294967295u, "", 0},
    };
    for (const auto& row : rows) {
        const PanelCallbacks callbacks(row.dictionary);
        EXPECT_EQ(callbacks.instanceID(), row.instanceID) << row.name;
        EXPECT_EQ(callbacks.panelType(), row.panelType) << row.name;
        EXPECT_EQ(callbacks.identityProductID(), row.productID) << row.name;
    }
}

TEST(PanelCallbacks, LogsThroughACallableOnlyAndReportsRefusedDescriptors) {
    std::vector<std::string> lines;
    const PanelCallbacks withText({{"instanceID", std::int64_t{1}}, {"log", std::string("not callable")}});
    withText.context(nullptr).log("dropped"); // nothing to call
    // Without an instance ID the descriptor built for the payload is refused, and that refusal is
    // logged, unlike a missing entry point.
    const PanelCallbacks noInstance(
        {{"log", PanelHostFunction([&](const std::string& l) { lines.push_back(l); })}});
    const auto context = noInstance.context(nullptr);
    context.log("hello");
    EXPECT_EQ(context.makeDragPayload(plainClip()), std::nullopt); // instance 4294967295
    EXPECT_EQ(lines, (std::vector<std::string>{"hello", "drag payload refused: PanelDragValidationError"}));
    EXPECT_EQ(PanelContext::unavailable().instanceID, 0u);
    EXPECT_EQ(PanelContext::unavailable().makeDragPayload(plainClip()), std::nullopt);
}
