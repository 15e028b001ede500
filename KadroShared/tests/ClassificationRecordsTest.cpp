/*
 * Compares the coded form of the classification records with literal JSON, directly and after a
 * trip through the binary property list, so both formats must carry the same data. Records that
 * can be spelled out in full go through expectCodedForm; ClassificationResult makes the same trips
 * by hand, because its project comes from a shared sample. Failure checks then name the key path
 * at which a damaged record must be refused. Two further tests cover what the coder does not:
 * reading a category from loose text, and the cache key and hash of a request.
 */
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Models/Classification/AudioClassificationRequest.h"
#include "KadroShared/Models/Classification/ClassificationProgress.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Classification/MLClassification.h"
#include "KadroShared/Models/Classification/NameRecognition.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::expectDecodingFailure;
using testing::expectEachKeyRequired;

// The value after a trip through the socket's binary property list.
Json throughPropertyList(const Json& value) { return plist::fromData(plist::toBinary(value)); }

// Encodes `value` to `expected`, in JSON and through the property-list bridge, and decodes it back.
template <class T> void expectCodedForm(const T& value, const Json& expected) {
    // Comparing with the literal form catches an encoder and a decoder that are wrong in the same
    // way, which a round trip alone would let through.
    EXPECT_EQ(encode(value), expected) << encode(value).dump();
    // The bridged tree is compared before it is decoded, so a key lost or altered on the way shows
    // up even where the decoder would accept the result.
    const Json bridged = throughPropertyList(encode(value));
    EXPECT_EQ(bridged, expected) << bridged.dump();
    EXPECT_EQ(decode<T>(expected), value);
    EXPECT_EQ(decode<T>(bridged), value);
}

// Reading loose text is more forgiving than decoding: letter case is ignored, an underscore works
// like a space, and unrecognised text gives a category instead of an error.
TEST(ClipCategory, FromText) {
    struct Case {
        const char* text;
        ClipCategory category;
    };
    // Two results are easy to mix up: the text "others" gives unknown, while empty and
    // unrecognised texts give others. "voice over music" mentions both speech and music, and
    // speech wins.
    for (auto [text, category] : {
             Case{"voice over music", ClipCategory::speech}, Case{"Dialogue", ClipCategory::speech},
             Case{"music", ClipCategory::music},             Case{"sound effect", ClipCategory::sfx},
             Case{"Sound_Effect", ClipCategory::sfx},        Case{"SFX", ClipCategory::sfx},
             Case{"others", ClipCategory::unknown},          Case{"NOT_FOUND", ClipCategory::unknown},
             Case{"not found", ClipCategory::unknown},       Case{"", ClipCategory::others},
             Case{"silence", ClipCategory::others},          Case{"MÚSICA", ClipCategory::others},
         })
        EXPECT_EQ(clipCategoryFromText(text), category) << text;
    // The strict lookup takes only the exact stored text, so the capital letter alone makes this a
    // miss.
    EXPECT_FALSE(enumFromText<ClipCategory>("Speech"));
}

TEST(ClipVerdict, KeyedForms) {
    // The numbers in these records are sums of powers of two, such as 1.5 and 0.75. They have
    // exact binary forms, so comparing with == after each trip is reliable.
    ClipVerdict full{ClipCategory::sfx, "fx-foley", 1.5, false, false, "prior:clip-name", 0.75,
                     {"prior:clip-name +1.5 sfx"}};
    expectCodedForm(full, Json::parse(R"({"category": "sfx", "subcategoryID": "fx-foley", "margin": 1.5,
        "isAbsolute": false, "isPinned": false, "decidedBy": "prior:clip-name", "mlConfidence": 0.75,
        "trail": ["prior:clip-name +1.5 sfx"]})"));

    // An empty optional leaves its key out, but an empty trail is still written as [], because the
    // reader requires that key.
    ClipVerdict bare{ClipCategory::unknown, std::nullopt, 0.25, false, false, "low-evidence", std::nullopt, {}};
    expectCodedForm(bare, Json::parse(R"({"category": "unknown", "margin": 0.25, "isAbsolute": false,
        "isPinned": false, "decidedBy": "low-evidence", "trail": []})"));

    // The verdict is pinned without being absolute: the two flags are stored separately and
    // neither implies the other.
    expectCodedForm(ClipVerdict::syncReference(),
                    Json::parse(R"({"category": "others", "margin": 0, "isAbsolute": false, "isPinned": true,
                                    "decidedBy": "pinned:sync-reference", "trail": []})"));

    const Json coded = encode(full);
    // subcategoryID and mlConfidence are not in this list, since a verdict without them is valid,
    // as the bare one above shows.
    expectEachKeyRequired<ClipVerdict>(coded, {"category", "margin", "isAbsolute", "isPinned", "decidedBy", "trail"});
    Json badCategory = coded;
    badCategory["category"] = "Speech";
    expectDecodingFailure<ClipVerdict>(badCategory, "category");
}

TEST(ClassificationResult, VerdictsKeyedByIdentifierText) {
    ClassificationResult result;
    result.project = decode<Project>(testing::sampleProjectJson());
    // The key check below expects the first clip in the sample project to be testing::kClipID, so
    // a change to the clips of that sample can break this test.
    const auto clipID = result.project.clips.begin()->first;
    result.verdicts[clipID] = ClipVerdict::syncReference();
    result.clipsWithoutModelResult = 2;

    const Json coded = encode(result);
    // An unset failure is left out, not written as null. The key appears once a text is set,
    // further down.
    EXPECT_FALSE(coded.contains("failure"));
    // The verdicts must form an object keyed by identifier text. The assertion also protects the
    // next line, as key() has a meaning for object members only.
    ASSERT_TRUE(coded["verdicts"].is_object());
    EXPECT_EQ(coded["verdicts"].begin().key(), testing::kClipID);
    EXPECT_EQ(decode<ClassificationResult>(coded), result);
    EXPECT_EQ(decode<ClassificationResult>(throughPropertyList(coded)), result);
    expectEachKeyRequired<ClassificationResult>(coded, {"project", "verdicts", "clipsWithoutModelResult"});

    result.failure = "No audio tracks";
    EXPECT_EQ(encode(result)["failure"], "No audio tracks");
    Json badKey = coded;
    badKey["verdicts"] = Json::object({{"clip-1", encode(ClipVerdict::syncReference())}});
    // The reported path joins the field and the offending map key, so one bad identifier among
    // many can be found.
    expectDecodingFailure<ClassificationResult>(badKey, "verdicts.clip-1");
}

// The stage is the single key of the object and its numbers sit in the object below that key. A
// stage without numbers still holds {} there, so a reader finds the same shape for each stage.
TEST(ClassificationProgress, OneKeyPerStage) {
    using P = ClassificationProgress;
    struct Case {
        P progress;
        const char* json;
    };
    for (const auto& [progress, json] : {
             Case{P::pairingTracks(), R"({"pairingTracks": {}})"},
             Case{P::recognizingNames(), R"({"recognizingNames": {}})"},
             Case{P::classifyingClips(3, 10), R"({"classifyingClips": {"done": 3, "total": 10}})"},
             Case{P::weighingEvidence(), R"({"weighingEvidence": {}})"},
             Case{P::reorganizing(), R"({"reorganizing": {}})"},
             Case{P::finished(12), R"({"finished": {"clipCount": 12}})"},
         })
        expectCodedForm(progress, Json::parse(json));
    EXPECT_TRUE(encode(P::pairingTracks())["pairingTracks"].is_object());

    // Equality covers the numbers as well as the stage, so two steps of the same stage count as
    // different progress.
    EXPECT_NE(P::finished(1), P::finished(2));
    EXPECT_NE(P::classifyingClips(1, 2), P::classifyingClips(1, 3));
    EXPECT_NE(P::reorganizing(), P::weighingEvidence());

    // With no key the stage is unknown, and with two it is ambiguous; both are refused with the
    // same message. The exception is caught by hand because the wording is compared here, not a
    // key path.
    for (const char* json : {R"({})", R"({"finished": {"clipCount": 1}, "reorganizing": {}})"}) {
        try {
            decode<P>(Json::parse(json));
            // Reached only when decode returns normally; without this line a wrongly accepted
            // object would pass unnoticed.
            ADD_FAILURE() << json;
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.problem(), "Invalid number of keys found, expected one.") << json;
        }
    }
    expectDecodingFailure<P>(Json::parse(R"({"classifyingClips": {"done": 3}})"), "classifyingClips.total");
    // The text "12" is not converted to a number, and the error names the count inside the stage
    // and not just the stage.
    expectDecodingFailure<P>(Json::parse(R"({"finished": {"clipCount": "12"}})"), "finished.clipCount");
}

// Each variant fills a different set of optionals, and the expected JSON holds just the keys that
// are filled. The stem masses use category texts as keys.
TEST(ClassifierRecords, KeyedForms) {
    expectCodedForm(MLClassification{ClipCategory::music, std::nullopt, 0.5, std::nullopt, std::nullopt},
                    Json::parse(R"({"category": "music", "confidence": 0.5})"));
    expectCodedForm(MLClassification{ClipCategory::sfx, "fx-impacts", 0.5,
                                     std::map<ClipCategory, double>{{ClipCategory::sfx, 0.75}, {ClipCategory::speech, 0.25}}, std::nullopt},
                    Json::parse(R"({"category": "sfx", "subcategoryID": "fx-impacts", "confidence": 0.5,
                                    "stemMasses": {"sfx": 0.75, "speech": 0.25}})"));
    expectCodedForm(MLClassification{ClipCategory::speech, std::nullopt, 0.5, std::nullopt, true},
                    Json::parse(R"({"category": "speech", "confidence": 0.5, "groupsOnly": true})"));
    expectDecodingFailure<MLClassification>(Json::parse(R"({"category": "music"})"), "confidence");

    expectCodedForm(NameRecognition{ClipCategory::speech, "dx-sync-dialogue", 0.875},
                    Json::parse(R"({"category": "speech", "subcategoryID": "dx-sync-dialogue", "confidence": 0.875})"));
    // A recognised name must carry a subcategory, whereas the model's result above is valid
    // without one.
    expectDecodingFailure<NameRecognition>(Json::parse(R"({"category": "speech", "confidence": 0.9})"),
                                           "subcategoryID");
}

TEST(AudioClassificationRequest, CacheKey) {
    // The track's identifier is borrowed only to get a second, different clip id.
    const EntityID<Clip> a{*Uuid::parse(testing::kClipID)};
    const EntityID<Clip> b{*Uuid::parse(testing::kTrackID)};
    struct Case {
        std::optional<std::int64_t> start, end;
        const char* key;
    };
    // Without limits the key is the bare path; one limit is enough to add the range, with "null"
    // for the missing side. A start of 0 counts as given, so 0 to 48000 adds ":0-48000". A
    // negative start keeps its sign, so -480 to 0 adds ":-480-0".
    for (auto [start, end, key] : {
             Case{std::nullopt, std::nullopt, "/a/b.wav"},
             Case{0, 48000, "/a/b.wav:0-48000"},
             Case{100, std::nullopt, "/a/b.wav:100-null"},
             Case{std::nullopt, 48000, "/a/b.wav:null-48000"},
             Case{-480, 0, "/a/b.wav:-480-0"},
         })
        EXPECT_EQ((AudioClassificationRequest{a, "/a/b.wav", start, end}.cacheKey()), key);

    AudioClassificationRequest first{a, "/a/b.wav", 0, 48000}, second{b, "/a/b.wav", 0, 48000};
    // The clip id is not part of the key: two clips that use the same range of one file share a
    // cached result, although the requests themselves are unequal.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_NE(first, second);
    // A start of 0 and no start at all are different requests, even though both begin at the head
    // of the file.
    EXPECT_NE((AudioClassificationRequest{a, "/a/b.wav", 0, std::nullopt}),
              (AudioClassificationRequest{a, "/a/b.wav", std::nullopt, std::nullopt}));
    // Paths compare by their elements: requests equal as paths hash alike.
    const AudioClassificationRequest doubled{a, "/a//b.wav", 0, 48000};
    EXPECT_EQ(doubled, first);
    // Unordered containers look at the hash before they use ==, so equal requests with unequal
    // hashes could be stored twice.
    EXPECT_EQ(std::hash<AudioClassificationRequest>{}(doubled), std::hash<AudioClassificationRequest>{}(first));
}

} // namespace
} // namespace kadro
