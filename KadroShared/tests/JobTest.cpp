#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kadro {
namespace {

using testing::expectBadValuesFail;
using testing::expectDecodingFailure;
using testing::expectEachKeyRequired;
using testing::kTrackID;
using testing::sampleProjectJson;

// A single-AAF job as the panel sends it, every key present. Its category settings are given, as
// every encoded job gives them, so their colours are migrated once and a round trip is stable.
Json sampleJobJson() {
    Json j = Json::parse(R"({
      "id": "0F8FAD5B-D9CB-469F-A165-70867728950E", "kind": "singleAAF",
      "aafPaths": ["/Volumes/Edit/Reel1.aaf"],
      "importSettings": {"categorySettings": {}}, "sessionData": {},
      "targetSession": {"name": "Reel 1 Mix", "path": "/Sessions/Reel 1 Mix/Reel 1 Mix.ptx"},
      "createdAt": "2025-03-07T13:05:09.042Z",
      "templatePath": "/Templates/Post.ptxt", "importsTemplateTracks": false,
      "trackRoutings": {"6BA7B810-9DAD-11D1-80B4-00C04FD430C8": "DX 1"},
      "templateTrackNames": ["DIALOG", "DX 1"],
      "templateTracks": [{"name": "DIALOG", "kind": "folder"},
                         {"name": "DX 1", "colorARGB": 4278255360, "kind": "audio", "parentFolder": "DIALOG"}],
      "splitCategories": ["speech", "music"]
    })");
    j["original"] = sampleProjectJson();
    j["edited"] = sampleProjectJson();
    j["edited"]["tracks"][0]["proToolsName"] = "DX 1";
    return j;
}

TEST(ImportJob, DecodesSample) {
    auto job = decode<ImportJob>(sampleJobJson());
    EXPECT_EQ(job.id.text(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(job.kind, ImportJob::Kind::singleAAF);
    EXPECT_EQ(job.edited.tracks[0].proToolsName, "DX 1");
    EXPECT_EQ(job.importSettings.categorySettings, decode<CategorySettings>(Json::object()));
    EXPECT_NE(job.importSettings.categorySettings, CategorySettings::factory()); // first-palette colours moved
    EXPECT_EQ(job.sessionData, SessionData{});
    EXPECT_EQ(job.targetSession->name, "Reel 1 Mix");
    EXPECT_EQ(job.createdAt, Date::fromUnixSeconds(1741352709.042));
    EXPECT_FALSE(job.importsTemplateTracks);
    EXPECT_EQ(job.trackRoutings.at(decode<EntityID<Track>>(Json(kTrackID))), "DX 1");
    EXPECT_EQ(job.templateTracks[1].parentFolder, "DIALOG");
    EXPECT_EQ(job.splitCategories, (std::set<ClipCategory>{ClipCategory::speech, ClipCategory::music}));
    EXPECT_EQ(decode<ImportJob>(encode(job)), job);
}

TEST(ImportJob, RequiredKeysAndDefaults) {
    expectEachKeyRequired<ImportJob>(sampleJobJson(), {"id", "kind", "aafPaths", "original", "edited",
                                                       "importSettings", "sessionData", "createdAt"});

    Json j = sampleJobJson();
    for (auto key : {"targetSession", "templatePath", "importsTemplateTracks", "trackRoutings", "templateTrackNames",
                     "templateTracks", "splitCategories"})
        j.erase(key);
    j["aafPaths"] = Json::array();
    auto job = decode<ImportJob>(j);
    EXPECT_TRUE(job.importsTemplateTracks);
    EXPECT_TRUE(job.trackRoutings.empty() && job.templateTrackNames.empty() && job.templateTracks.empty());
    EXPECT_FALSE(job.targetSession || job.multiAAFManifest || job.templatePath || job.splitCategories);

    Json back = encode(job);
    for (auto key : {"targetSession", "multiAAFManifest", "templatePath", "splitCategories"})
        EXPECT_FALSE(back.contains(key)) << key;
    EXPECT_EQ(back["trackRoutings"], Json::object());
    EXPECT_EQ(back["templateTrackNames"], Json::array());
    EXPECT_EQ(back["templateTracks"], Json::array());
    EXPECT_EQ(back["importsTemplateTracks"], true);
    EXPECT_EQ(decode<ImportJob>(back), job);
}

TEST(ImportJob, BadValuesFailTheWholeJob) {
    expectBadValuesFail<ImportJob>(sampleJobJson(),
                                   {{"/kind", "SingleAAF", "kind"},
                                    {"/id", "job-1", "id"},
                                    {"/splitCategories", Json{"speech", "Music"}, "splitCategories[1]"},
                                    {"/trackRoutings", Json{{"DX", "DX 1"}}, "trackRoutings.DX"},
                                    {"/edited/tracks/0/category", "dialog", "edited.tracks[0].category"},
                                    {"/targetSession", Json{{"name", "Mix"}}, "targetSession.path"},
                                    {"/templateTracks/0/kind", "basicFolder", "templateTracks[0].kind"},
                                    {"/multiAAFManifest", Json::object(), "multiAAFManifest.entries"},
                                    {"/createdAt", "yesterday", "createdAt"}});
}

// Reads a binary property list with Python's plistlib and prints the type of "createdAt".
std::string pythonTypeOfCreatedAt(const std::vector<std::uint8_t>& body) {
    auto path = std::filesystem::temp_directory_path() / ("kadro-job-" + Uuid::random().text() + ".plist");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(body.data()), body.size());
    std::string command = "/usr/bin/python3 -c \"import plistlib,sys; "
                          "print(type(plistlib.load(open(sys.argv[1],'rb'))['createdAt']).__name__)\" " +
                          path.string();
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[64];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    std::filesystem::remove(path);
    return out;
}

TEST(ImportJob, RoundTripsThroughBinaryPropertyList) {
    auto job = decode<ImportJob>(sampleJobJson());
    job.createdAt = Date{789'123'456'789'012}; // whole microseconds
    job.original.tracks[0].clips[0].startSample = -5;
    job.multiAAFManifest = MultiAAFManifest{.entries = {}, .targetSampleRate = 48000, .targetFrameRate = 23.976,
                                            .rebaseBaseSamples = 0, .importMode = MultiAAFImportMode::preserved};
    auto body = plist::toBinary(encode(job));
    ASSERT_GE(body.size(), 8u);
    EXPECT_EQ(std::string(body.begin(), body.begin() + 8), "bplist00");
    EXPECT_EQ(decode<ImportJob>(plist::fromData(body)), job);
    EXPECT_EQ(pythonTypeOfCreatedAt(body), "datetime\n");
}

TEST(ImportJob, ScopedEditedAndExcludedTracks) {
    auto job = decode<ImportJob>(sampleJobJson());
    auto make = [&](const char* name, MediaType media, ClipCategory category) {
        Track t = job.edited.tracks[0];
        t.id = EntityID<Track>{Uuid::random()};
        t.name = t.proToolsName = name;
        t.mediaType = media;
        t.category = category;
        return t;
    };
    job.edited.tracks = {make("V1", MediaType::video, ClipCategory::video),
                         make("SFX", MediaType::audio, ClipCategory::sfx),
                         make("V2", MediaType::video, ClipCategory::music),
                         make("MX", MediaType::audio, ClipCategory::music)};
    auto names = [](const std::vector<Track>& tracks) {
        std::vector<std::string> out;
        for (const auto& t : tracks) out.push_back(t.name);
        return out;
    };
    using Names = std::vector<std::string>;
    struct Case {
        std::optional<std::set<ClipCategory>> split;
        Names scoped;
        Names excluded;
    };
    const Case cases[] = {
        {std::nullopt, {"V1", "SFX", "V2", "MX"}, {}},
        {std::set<ClipCategory>{}, {"V1", "V2"}, {"SFX", "MX"}},
        {std::set<ClipCategory>{ClipCategory::music}, {"V1", "V2", "MX"}, {"SFX"}},
    };
    for (const auto& c : cases) {
        job.splitCategories = c.split;
        Project scoped = job.scopedEdited();
        EXPECT_EQ(names(scoped.tracks), c.scoped);
        EXPECT_EQ(names(job.excludedTracks()), c.excluded);
        EXPECT_EQ(scoped.clips, job.edited.clips); // also the clips of dropped tracks
        EXPECT_EQ(scoped.markers, job.edited.markers);
        EXPECT_EQ(scoped.name, job.edited.name);
    }
}

TEST(ImportJob, EqualityCoversCreatedAt) {
    auto a = decode<ImportJob>(sampleJobJson());
    auto b = a;
    b.createdAt.microsSinceReference += 1;
    EXPECT_NE(a, b);
}

} // namespace
} // namespace kadro
