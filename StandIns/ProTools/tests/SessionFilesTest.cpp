// Session files over real gRPC: our JSON at "{location}/{name}/{name}.ptx", creation from a template
// group under the templates root, and files the host cannot read.
#include "StandIns/ProTools/tests/ImportRequest.h"
#include "StandIns/ProTools/tests/RawCalls.h"

#include "StandIns/ProTools/Session/SessionFile.h"

#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"

using namespace standin;

namespace {

class SessionFiles : public standin::tests::RawCalls {
protected:
    void SetUp() override {
        // Has to come first: it starts the host and opens the initial session, whose path does not
        // lie in the scratch folder. The store is pointed at the disk only afterwards.
        RawCalls::SetUp();
        std::filesystem::create_directories(folder / "Sessions");
        standIn.host().withSessions([&](SessionStore& store) {
            store.filesOnDisk = true;
            store.templatesRoot = folder / "Session Templates";
        });
    }

    nlohmann::json creation(const std::string& name, const std::string& group = {},
                            const std::string& tmpl = {}) {
        // An empty group asks for a plain session: the template flag is false and both template
        // keys are left out instead of being sent empty.
        nlohmann::json body{{"session_name", name},
                            {"session_location", (folder / "Sessions").string()},
                            {"sample_rate", "SR_48000"},
                            {"bit_depth", "Bit24"},
                            {"create_from_template", !group.empty()}};
        if (!group.empty()) {
            body["template_group"] = group;
            body["template_name"] = tmpl;
        }
        return body;
    }

    std::filesystem::path sessionFile(const std::string& name) {
        // Mirrors where the host puts a created session: "Reel 2" ends up at Sessions/Reel 2/Reel
        // 2.ptx under the scratch folder.
        return folder / "Sessions" / name / (name + ".ptx");
    }

    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    // Folders nested two deep: DX ⊃ Dialog, FX ⊃ Amb ⊃ Wind, with a clip and a marker.
    static StandInSession nestedTemplate() {
        // Parents are referred to by name, and each folder is added before its members, which is
        // the order the layout checks expect back.
        StandInSession t;
        const auto folder = [](const char* name, const char* parent) {
            return StandInTrack{.name = name,
                                .kind = StandInTrack::Kind::basicFolder,
                                .format = StandInTrack::Format::none,
                                .parent = parent};
        };
        t.addTrack(folder("DX", ""));
        t.addTrack({.name = "Dialog", .parent = "DX", .colorIndex = 5});
        t.addTrack(folder("FX", ""));
        t.addTrack(folder("Amb", "FX"));
        t.addTrack({.name = "Wind", .format = StandInTrack::Format::stereo, .parent = "Amb"});
        // Starts at 480 and plays source samples 0 to 960, so it ends at 1440.
        t.clips = {{"tone", "f-tone", "Dialog", 480, 0, 960, "c-1"}};
        t.memoryLocations = {{.number = 1, .name = "Start", .start = 480}};
        return t;
    }

    // Shows the direct parent only, in storage order: Wind reads "Amb/Wind", not "FX/Amb/Wind". A
    // lost or changed parent and a moved track therefore both show up in the comparison.
    static std::vector<std::string> layout(const StandInSession& s) {
        std::vector<std::string> out;
        for (const auto& t : s.tracks)
            out.push_back(t.parent.empty() ? t.name : t.parent + "/" + t.name);
        return out;
    }

    kadro::testing::ScratchFolder folder;
};

} // namespace

TEST_F(SessionFiles, TemplateRoundTrip) {
    auto tmpl = nestedTemplate();
    // The creation request names no time-code rate, so the check further down shows that the
    // template's own rate reached the new session.
    tmpl.timecodeRate = StandInTimecodeRate(24, true, false);
    SessionFile::write(folder / "Session Templates/Post/Dialogue.ptxt", tmpl);

    ok(ptsl::CId_CreateSession, creation("Reel 2", "Post", "Dialogue"));
    const auto file = sessionFile("Reel 2");
    // Stops the test here, because closing, reopening and importing below all depend on this file.
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(session().path, file.string());
    const std::vector<std::string> nested{"DX", "DX/Dialog", "FX", "FX/Amb", "Amb/Wind"};
    EXPECT_EQ(layout(session()), nested);
    EXPECT_EQ(session().clips, tmpl.clips);
    EXPECT_EQ(session().memoryLocations, tmpl.memoryLocations);
    EXPECT_EQ(session().timecodeRate, tmpl.timecodeRate) << "a session runs at its template's rate";

    // Changed, closed with saving and opened again: the same session.
    withSession([](StandInSession& s) { s.renameTrack("Dialog", "Dialog 1"); });
    // Taken after the rename and before closing, so equality after reopening shows that the rename
    // was saved and that nothing else in the encoded form changed on the way.
    const auto saved = SessionFile::encode(session());
    // The rename was made on the open session, not in the file, so it has to be saved on closing
    // for the reopened session to match.
    ok(ptsl::CId_CloseSession, {{"save_on_close", true}});
    ok(ptsl::CId_OpenSession, {{"session_path", file.string()}});
    EXPECT_EQ(SessionFile::encode(session()), saved);

    // Imported as template tracks into another session, the folders keep their members.
    openSession([](StandInSession& s) { s.addTrack({.name = "Dialog"}); });
    tests::ImportRequest request;
    request.path = file.string();
    request.match = "MT_ImportAsNewTrack";
    request.playlists = "DoNotImport";
    ok(ptsl::CId_Import, request.body());
    // The imported tracks follow the existing one in the file's order, and the members still name
    // their folders as parents, even though playlists were not imported.
    EXPECT_EQ(layout(session()),
              (std::vector<std::string>{"Dialog", "DX", "DX/Dialog 1", "FX", "FX/Amb", "Amb/Wind"}));
}

TEST_F(SessionFiles, CreatingKeepsItsOwnFileAndTemplatesInsideTheRoot) {
    ok(ptsl::CId_CreateSession, creation("Reel 3"));
    // The first creation left a file at this place, and a second one under the same name is
    // refused instead of overwriting it.
    EXPECT_TRUE(contains(refusalOf(ptsl::CId_CreateSession, creation("Reel 3")), "OS_DuplicateName"));
    EXPECT_TRUE(contains(refusalOf(ptsl::CId_OpenSession, {{"session_path", (folder / "none.ptx").string()}}),
                         "PT_FileNotFound"));
    // Three ways of using "..": the parent of the root, a sibling reached through the parent, and
    // a path that resolves to the root itself. The last one is refused as well, although it would
    // not leave the root.
    for (const auto& group : {"..", "../Post", "Post/.."})
        EXPECT_TRUE(contains(refusalOf(ptsl::CId_CreateSession, creation("Reel 4", group, "Dialogue")),
                             "PT_InvalidParameter"))
            << group;
    // The group name is acceptable here and the template is what cannot be found, so the error
    // differs from the one for a bad group.
    EXPECT_TRUE(contains(refusalOf(ptsl::CId_CreateSession, creation("Reel 4", "Post", "Missing")),
                         "No session template"));
    // All refused creations above used this name, so one check covers them: a refusal must leave
    // no session file behind.
    EXPECT_FALSE(std::filesystem::exists(sessionFile("Reel 4")));
}

TEST_F(SessionFiles, FilesThatAreNotOursCannotBeRead) {
    const auto notJSON = folder / "Sessions/Binary/Binary.ptx";
    // The length is passed explicitly because the text holds zero bytes; built from the pointer
    // alone, the string would end after its first byte. Three leading bytes and the seven letters
    // of "garbage" make 10.
    kadro::testing::ScratchFolder::write(notJSON, std::string("\x03\x00\x00garbage", 10));
    const auto otherJSON = folder / "Sessions/Other/Other.ptx";
    // Well-formed JSON with familiar keys but without the format mark, so parsing alone must not
    // be enough for a file to be accepted.
    kadro::testing::ScratchFolder::write(otherJSON, R"({"name": "Other", "tracks": []})");
    std::vector<std::filesystem::path> files{notJSON, otherJSON};
    // The corpus is optional: without it the two files written above are still tested.
    if (const auto corpus = kadro::testing::corpusDir(); !corpus.empty())
        files.push_back(corpus / "ptx/ptformat/RegionTest.ptx"); // a real workstation session
    // Snapshot of the open session, compared after the loop to show that neither a failed open nor
    // a failed import replaced or changed it.
    const auto before = SessionFile::encode(session());
    for (const auto& file : files) {
        EXPECT_TRUE(
            contains(refusalOf(ptsl::CId_OpenSession, {{"session_path", file.string()}}), "cannot read"))
            << file;
        // Importing reads the file by another command, which has to refuse it in the same way as
        // opening does.
        tests::ImportRequest request;
        request.path = file.string();
        EXPECT_TRUE(contains(refusalOf(ptsl::CId_Import, request.body()), "cannot read")) << file;
    }
    EXPECT_EQ(SessionFile::encode(session()), before);
}

// A file that gives only the required keys reads with each record's defaults (a location without an
// end ends where it starts); every key written reads back as it was.
TEST(SessionFileRecords, KeysLeftOutTakeTheirDefaultsAndWrittenOnesReadBack) {
    using nlohmann::json;
    // The brace depth matters: a list of pairs that start with a string becomes an object, so a
    // record needs one more pair of braces around it to become an array of one. Without it,
    // "clips" would be an object and not a list.
    const json bare{{"format", SessionFile::formatMark},
                    {"name", "Bare"},
                    {"sampleRate", 48000},
                    {"timecodeRate", {{"fps", 25}}},
                    {"tracks",
                     {{{"name", "DX"}, {"kind", "basicFolder"}, {"format", "none"}},
                      {{"name", "A"}, {"kind", "audio"}, {"format", "5.1"}, {"color", nullptr}}}},
                    {"clips",
                     {{{"name", "c"},
                       {"file", "f"},
                       {"track", "A"},
                       {"start", 1},
                       {"sourceStart", 2},
                       {"sourceEnd", 3}}}},
                    {"fades", {{{"kind", "cross"}, {"track", "A"}, {"start", 4}, {"end", 5}}}},
                    {"memoryLocations", {{{"number", 7}, {"name", "M"}, {"start", 9}}}}};
    const auto read = SessionFile::decode(bare, "bare.ptx");
    ASSERT_EQ(read.tracks.size(), 2u);
    // A folder whose file does not say otherwise is open.
    EXPECT_TRUE(read.tracks[0].open);
    EXPECT_EQ(read.tracks[1].format, StandInTrack::Format::fiveOne);
    // The file gives the colour as an explicit null, which reads as no colour and not as an error.
    EXPECT_EQ(read.tracks[1].colorIndex, std::nullopt);
    EXPECT_FALSE(read.tracks[1].ticks || read.tracks[1].selected || read.tracks[1].widthUnknown);
    // The last two values are the defaults for keys the file lacks: an empty clip id and channel
    // 1.
    EXPECT_EQ(read.clips, (std::vector<StandInClip>{{"c", "f", "A", 1, 2, 3, "", 1}}));
    EXPECT_EQ(read.fades, (std::vector<StandInFade>{{StandInFade::Kind::cross, "A", 4, 5, 1}}));
    // The second 9 is the end, taken from the start because the file gives none.
    EXPECT_EQ(read.memoryLocations, (std::vector<StandInMemoryLocation>{{7, "M", 9, 9, true, "", 0, ""}}));

    // The optional values are now moved away from the defaults checked above. A key that the
    // writer dropped would come back as its default and break the equality below, which a session
    // full of defaults could not show.
    StandInSession full = read;
    full.tracks[0].open = false;
    // Assigning a whole new track would lose the id that was read, so it is carried over
    // explicitly.
    full.tracks[1] = {.name = "A",
                      .id = full.tracks[1].id,
                      .kind = StandInTrack::Kind::aux,
                      .format = StandInTrack::Format::stereo,
                      .ticks = true,
                      .colorIndex = 3,
                      .selected = true,
                      .soloed = true,
                      .muted = true,
                      .soloSafe = true,
                      .widthUnknown = true};
    full.clips[0].clipId = "id-1";
    full.clips[0].channel = 2;
    full.fades[0].channel = 2;
    // The end, 12, now differs from the start, 9, so it has to be written and cannot be filled in
    // from the start.
    full.memoryLocations[0] = {7, "M", 9, 12, false, "A", 4, "note"};
    const auto again = SessionFile::decode(SessionFile::encode(full), "full.ptx");
    EXPECT_EQ(again.tracks, full.tracks);
    EXPECT_EQ(again.clips, full.clips);
    EXPECT_EQ(again.fades, full.fades);
    EXPECT_EQ(again.memoryLocations, full.memoryLocations);
}
