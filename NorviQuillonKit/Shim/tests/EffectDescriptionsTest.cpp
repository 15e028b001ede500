/*
 * Runs GetEffectDescriptions against a collection that records each call as text, then compares
 * the calls, values, result codes and traces. The expected order is the Insert effect, the
 * question to the host about panel support, the panel effect if supported, and the package names
 * last. Helpers build these sequences, and failures are injected by call name and occurrence, so
 * renaming a recorded call or changing the order of the description code means changing the
 * expectations here as well.
 */
#include "NorviQuillonKit/Shim/Effect/EffectDescriptions.h"

#include "RecordingCollection.h"
#include "TraceCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace kadro::shim;
using kadro::shim::testing::RecordingCollection;
using kadro::shim::testing::TraceCapture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Builds the calls expected for one effect in the exact order they must arrive, since callers
// compare whole vectors. With panel set, the role follows the category, the resource follows the
// procedure pointers, and the last call carries the panel's effect ID instead of the Insert's.
std::vector<std::string> describedEffect(const std::vector<std::string>& names, bool panel) {
    std::vector<std::string> calls{"Collection.NewDescriptor", "Effect.NewComponentDescriptor"};
    for (const auto& name : names) calls.push_back("Effect.AddName(" + name + ")");
    calls.push_back("Effect.AddCategory(0)");
    if (panel) calls.push_back("Effect.SetRole(1342177280)");
    for (const char* call : {"Component.AddAudioIn(0)", "Component.AddAudioOut(1)", "Component.AddAudioBufferLength(2)",
                             "Component.AddPrivateData(3,4,0)", "Component.NewPropertyMap", "ComponentMap.AddProperty(11)",
                             "ComponentMap.AddProperty(12)", "ComponentMap.AddProperty(13)",
                             "ComponentMap.AddProperty(20001)", "Component.AddProcessProcNative", "Effect.AddComponent",
                             "Effect.AddProcPtr(0)", "Effect.AddProcPtr(1)", "Effect.AddProcPtr(6)"})
        calls.emplace_back(call);
    if (panel) calls.emplace_back("Effect.AddResourceInfo(3,Kadro2Panel_TabIcon.png)");
    for (const char* call : {"Effect.NewPropertyMap", "EffectMap.AddProperty(1152)", "EffectMap.AddProperty(351)",
                             "Effect.SetProperties"})
        calls.emplace_back(call);
    calls.push_back(std::string("Collection.AddEffect(") + (panel ? cVariantPanel : cVariantInsert).effectID + ")");
    return calls;
}

// The calls that close the sequence at every support level in the table, including those where the
// panel is left out.
const std::vector<std::string> kNaming{"Collection.SetManufacturerName(Norvi AI)",
                                       "Collection.AddPackageName(Kadro Panel)", "Collection.AddPackageName(Kadro)",
                                       "Collection.AddPackageName(Kdro)", "Collection.SetPackageVersion(1)"};

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// rfind with position 0 matches only at the start, so "Collection.AddEffect" counts that call with
// any argument, while the same text further inside a string does not count.
size_t count(const std::vector<std::string>& calls, const std::string& prefix) {
    return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

}  // namespace

// Compares the full call list for each answer the host can give about panel support. The Insert
// effect and the names appear in every row; only the part between them changes.
TEST(EffectDescriptions, CallSequencePerSupportLevel) {
    const std::vector<std::string> insert = describedEffect({"Kadro (Insert)", "Kadro In", "KdI"}, false);
    const std::vector<std::string> panel = describedEffect({"Kadro", "Kdro"}, true);
    const std::vector<std::string> ask{"Collection.DescriptionHost",
                                       "Host.AcquireFeatureProperties(AAXATTR_ClientFeature_Panel)"};
    struct Case {
        const char* name;
        bool hasHost, hasFeature;
        HostResult read;
        int32_t level;
        std::vector<std::string> calls;
    };
    // Only a successful read of level 2 brings the panel. Level 3 shows that this is an equality
    // and not a minimum, and the failed read shows that the level is ignored when the result code
    // is not 0. Without a description host the feature is not even asked for.
    const Case cases[] = {
        {"supported", true, true, 0, 2, concat({insert, ask, {"Feature.SupportLevel"}, panel, kNaming})},
        {"level 1", true, true, 0, 1, concat({insert, ask, {"Feature.SupportLevel"}, kNaming})},
        {"level 3", true, true, 0, 3, concat({insert, ask, {"Feature.SupportLevel"}, kNaming})},
        {"level 0", true, true, 0, 0, concat({insert, ask, {"Feature.SupportLevel"}, kNaming})},
        {"failed read of level 2", true, true, -20001, 2, concat({insert, ask, {"Feature.SupportLevel"}, kNaming})},
        {"no feature information", true, false, 0, 2, concat({insert, ask, kNaming})},
        {"no description host", false, true, 0, 2, concat({insert, {"Collection.DescriptionHost"}, kNaming})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCollection collection;
        collection.hasDescriptionHost = c.hasHost;
        collection.hasFeatureInfo = c.hasFeature;
        collection.supportLevelRead = c.read;
        collection.supportLevel = c.level;
        EXPECT_EQ(GetEffectDescriptions(&collection), 0);
        EXPECT_EQ(collection.calls, c.calls);
        // Acquired feature information must be released exactly once, also when reading its level
        // failed. Where the host or the feature is absent nothing was acquired, so no release may
        // happen.
        EXPECT_EQ(collection.featureReleases, c.hasHost && c.hasFeature ? 1 : 0);
    }
}

TEST(EffectDescriptions, ValuesTheHostReceives) {
    RecordingCollection collection;
    // Without a description host only the Insert effect is described, so the recorded properties
    // and procedures below belong to a single effect.
    collection.hasDescriptionHost = false;
    ASSERT_EQ(GetEffectDescriptions(&collection), 0);
    // The keys are the property numbers as text, the same numbers that appear in the recorded
    // AddProperty calls.
    EXPECT_EQ(collection.componentProperties,
              (std::map<std::string, int32_t>{{"11", 0x41564944}, {"12", int32_t(0x4B443249)},
                                               {"13", int32_t(0x4B443253)}, {"20001", 0x00010002}}));
    EXPECT_EQ(collection.effectProperties, (std::map<std::string, int32_t>{{"1152", 1}, {"351", 1}}));
    // The three entries match the AddProcPtr calls for 0, 1 and 6. The size is asserted because
    // the first element is read next.
    ASSERT_EQ(collection.procs.size(), 3u);
    EXPECT_NE(collection.procs[0].first, nullptr);
    EXPECT_NE(collection.processProc, nullptr);
    EXPECT_EQ(cVariantPanel.productID, 0x4B443250u);
    EXPECT_EQ(cVariantPanel.nativePluginID, 0x4B44324Eu);
}

// The code returned here is the one that a refused descriptor gives too.
TEST(EffectDescriptions, NullCollectionDoesNothing) {
    EXPECT_EQ(GetEffectDescriptions(nullptr), -20004);
}

// One failure per call, first or later occurrence: the failing block stops, its code is the result,
// the other blocks still run (names stop at once and their code wins).
TEST(EffectDescriptions, FailureInjectedPerCall) {
    // The occurrence counts from 1 over the whole run and not per effect. The three flags say what
    // must still have succeeded after the failure.
    struct Case {
        std::string call;
        int occurrence;
        bool insertAdded, panelAdded, namesDone;
    };
    // The occurrence picks the effect. The Insert makes three AddName calls, so the fourth is the
    // panel's first; each effect makes four ComponentMap.AddProperty calls, so the eighth is the
    // panel's last. Adding a name or property to the Insert shifts these numbers.
    const Case cases[] = {
        {"Effect.AddName", 1, false, true, true},
        {"Effect.AddName", 4, true, false, true},
        {"Effect.AddCategory", 1, false, true, true},
        {"Effect.SetRole", 1, true, false, true},
        {"Component.AddAudioIn", 1, false, true, true},
        {"Component.AddAudioOut", 2, true, false, true},
        {"Component.AddAudioBufferLength", 1, false, true, true},
        {"Component.AddPrivateData", 1, false, true, true},
        {"ComponentMap.AddProperty", 3, false, true, true},
        {"ComponentMap.AddProperty", 8, true, false, true},
        {"Component.AddProcessProcNative", 1, false, true, true},
        {"Effect.AddComponent", 2, true, false, true},
        {"Effect.AddProcPtr", 3, false, true, true},
        {"Effect.AddResourceInfo", 1, true, false, true},
        {"EffectMap.AddProperty", 2, false, true, true},
        {"Effect.SetProperties", 1, false, true, true},
        {"Collection.AddEffect", 1, false, true, true},
        {"Collection.AddEffect", 2, true, false, true},
        {"Collection.SetManufacturerName", 1, true, true, false},
        {"Collection.AddPackageName", 2, true, true, false},
        {"Collection.SetPackageVersion", 1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call + " #" + std::to_string(c.occurrence));
        TraceCapture traces;
        RecordingCollection collection;
        collection.failures.push_back({c.call, c.occurrence, -20017});
        EXPECT_EQ(GetEffectDescriptions(&collection), -20017);
        const auto& calls = collection.calls;
        // A call that is made to fail is still recorded, so finding AddEffect in the list does not
        // prove that the effect was added. The row that fails this very call is therefore excluded
        // by hand.
        const bool insertAdded = !(c.call == "Collection.AddEffect" && c.occurrence == 1) &&
                                 count(calls, "Collection.AddEffect(com.kadro.Kadro2.aax.kadro2panel.insert)") == 1;
        const bool panelAdded = !(c.call == "Collection.AddEffect" && c.occurrence == 2) &&
                                count(calls, "Collection.AddEffect(com.kadro.Kadro2.aax.kadro2panel.panel)") == 1;
        EXPECT_EQ(insertAdded, c.insertAdded);
        EXPECT_EQ(panelAdded, c.panelAdded);
        // When the names are expected to finish, the version call is last. Otherwise the failing
        // call itself must be last, which shows that nothing ran after it.
        EXPECT_EQ(calls.back().rfind(c.namesDone ? "Collection.SetPackageVersion" : c.call, 0), 0u) << calls.back();
        EXPECT_EQ(count(calls, "Collection.SetManufacturerName"), 1u);
        // front() on an empty vector is undefined, so the test stops here if nothing was traced.
        ASSERT_FALSE(TraceCapture::texts().empty());
        EXPECT_THAT(TraceCapture::texts().front(), HasSubstr("(DescribeCollection) exception caught:"));
        EXPECT_THAT(TraceCapture::texts().front(), HasSubstr("(captured)"));
    }
}

// Refuses a descriptor to both effects. The second must still be tried after the first refusal,
// and the names must still be set, although the result is an error.
TEST(EffectDescriptions, RefusedDescriptorsStillNameThePackage) {
    TraceCapture traces;
    RecordingCollection collection;
    collection.refuseDescriptors = true;
    EXPECT_EQ(GetEffectDescriptions(&collection), -20004);
    EXPECT_THAT(TraceCapture::texts(),
                ElementsAre("Quillon: the collection refused a descriptor for the Insert twin",
                            "Quillon: the collection refused a descriptor for the panel"));
    EXPECT_EQ(count(collection.calls, "Collection.NewDescriptor"), 2u);
    EXPECT_EQ(collection.calls.back(), "Collection.SetPackageVersion(1)");
}

namespace {
// Raises from DescriptionHost, which is called after the Insert effect has been added and before
// the panel is begun. That places the exception in the middle of the work.
template <class Raise>
class RaisingCollection : public RecordingCollection {
public:
    explicit RaisingCollection(Raise raise) : raise_(raise) {}
    HostDescriptionHost* DescriptionHost() override {
        raise_();
        // Only reached if raise_ returns, which none of the callables in this test do.
        return nullptr;
    }

private:
    Raise raise_;
};
}  // namespace

// Throws four kinds of value out of the host call and expects each to come back as a result code
// with exactly one trace line.
TEST(EffectDescriptions, NoExceptionLeaves) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        HostResult result;
        const char* trace;
    };
    // A host error keeps its own code, -20009 in the first row. One that carries 0 must become
    // -20042, because returning 0 would report success.
    const Case cases[] = {
        {"result error", [] { throw HostResultError(-20009, "f.cpp", 3); }, -20009,
         "Quillon: GetEffectDescriptions caught host error (-20009)"},
        {"result error carrying 0", [] { throw HostResultError(0, "f.cpp", 3); }, -20042,
         "Quillon: GetEffectDescriptions caught no error"},
        {"other exception", [] { throw std::runtime_error("boom"); }, -20042,
         "Quillon: GetEffectDescriptions caught an exception it cannot describe"},
        {"not an exception type", [] { throw 7; }, -20042,
         "Quillon: GetEffectDescriptions caught an exception it cannot describe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraceCapture traces;
        RaisingCollection collection(c.raise);
        // Starts at 0, which no row expects, so a result left unassigned by an escaping exception
        // fails the comparison below.
        HostResult result = 0;
        EXPECT_NO_THROW(result = GetEffectDescriptions(&collection));
        EXPECT_EQ(result, c.result);
        EXPECT_THAT(TraceCapture::texts(), ElementsAre(c.trace));
        // The Insert effect was added before the exception and stays added; the panel never gets
        // that far.
        EXPECT_EQ(count(collection.calls, "Collection.AddEffect"), 1u);
    }
}
