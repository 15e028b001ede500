// Every record both session-text readers make of each corpus export, folded into one digest per
// export and reader. The digests were taken from the readers before they were made faster, so a
// change to any field of any record shows here; the text reader's digests of exports whose times are not
// in samples were taken again once it read those times, and the arrangement reader's of exports in
// timecode once it counted their frames from the session's start.
#include "NorviProToolsKit/Errors/SessionTextError.h"
#include "NorviProToolsKit/SessionText/ProToolsSessionInfoParser.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using namespace norvi::protools;

namespace {

// FNV-1a over each field with its length, so no two records fold alike by moving bytes between fields.
class Digest {
public:
    // The length goes in as decimal text and a colon, so "ab" then "c" folds the bytes 2:ab1:c
    // while "a" then "bc" folds 1:a2:bc. Changing this framing changes the recorded digests of
    // every export that folds at least one field.
    Digest& operator<<(std::string_view text) {
        add(std::to_string(text.size()) + ":");
        add(text);
        return *this;
    }
    // Numbers fold as their decimal text, so the integer 12 and the text "12" give the same bytes,
    // 2:12. The digest sees values and their order, not their types.
    Digest& operator<<(std::int64_t value) { return *this << std::string_view(std::to_string(value)); }
    // Seventeen significant digits tell two different doubles apart, so even a change in the last
    // bit of a time shows. The longest such text, with sign, point and a three-digit exponent, is
    // 24 characters and fits the buffer.
    Digest& operator<<(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value);
        return *this << std::string_view(text);
    }
    // Sixteen digits with leading zeros, plus the terminator, fill the 17 bytes. A digest into
    // which nothing was folded gives its starting state, cbf29ce484222325, which is what the table
    // holds for exports in which the arrangement reader finds no tracks.
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(state_));
        return text;
    }

private:
    // Bytes are taken as unsigned, since a negative char would be sign-extended and flip the upper
    // bits of the state, making digests of accented names depend on the platform. The product
    // wraps modulo 2^64, as FNV-1a expects.
    void add(std::string_view bytes) {
        for (const unsigned char c : bytes) state_ = (state_ ^ c) * 0x100000001b3ULL;
    }
    std::uint64_t state_ = 0xcbf29ce484222325ULL;
};

// The session path is made up and the file check answers false, so the source paths in the digest
// come from the text alone and not from the disk of the machine running the test.
std::string textDigest(const std::string& text) {
    Digest d;
    ProToolsSessionText s;
    try {
        s = SessionTextParser::parse(text, "/nowhere/Session.ptx", [](const std::string&) { return false; });
    } catch (const SessionTextError& error) {
        // A refusal is a result too: its kind is folded after a tag word, so an export that starts
        // to be refused, or is refused for another reason, changes its digest.
        d << "refused" << static_cast<std::int64_t>(error.kind());
        return d.hex();
    }
    // The order of the fields from here on is part of the recorded values. Adding, dropping or
    // moving one means taking the digests again.
    d << s.sessionPath << s.sessionName << s.sampleRate << s.bitDepth << s.sessionStartTimecode << s.timecodeFormat
      << s.audioTrackCount << s.audioClipCount << s.audioFileCount;
    for (const auto& c : s.clipFiles) d << "clip" << c.clipName << c.sourceFile;
    // Rows carry no tag of their own; they follow their track's fields with a fixed number of
    // fields in a row. A row without a source file folds "(none)", which keeps it apart from one
    // whose source is empty text.
    for (const auto& t : s.tracks) {
        d << "track" << t.name << t.comments << t.userDelay << t.state;
        for (const auto& r : t.rows)
            d << r.channel << r.event << r.clipName << r.startSample << r.endSample << r.durationSamples << r.timestamp
              << r.state << r.sourceFile.value_or("(none)");
    }
    for (const auto& m : s.markers)
        d << "marker" << m.number << m.location << m.timeReference << m.units << m.name << m.trackName << m.trackType
          << m.comments;
    return d.hex();
}

// The parser returns its whole list before the loop folds anything, so a refusal leaves just the
// tag and the kind. That is why the BarsBeats exports have one and the same digest for both
// readers.
std::string arrangementDigest(const std::string& text) {
    Digest d;
    try {
        for (const auto& track : ProToolsSessionInfoParser::parse(text, "/nowhere/Audio Files")) {
            d << "track" << track.name;
            for (const auto& c : track.clips)
                d << c.fileURL.string() << c.startTime << (c.duration ? *c.duration : -1.0) << c.sourceStart
                  << c.clipName << c.channel;
        }
    } catch (const SessionTextError& error) {
        d << "refused" << static_cast<std::int64_t>(error.kind());
    }
    return d.hex();
}

// Export file stem without its "SessionText_" prefix → digests of the text and arrangement readers.
const std::map<std::string, std::pair<std::string, std::string>>& recorded() {
    // Built on the first call and shared afterwards. UnrecognizedSection has the same pair as
    // SimpleTest, which pins that a section the readers don't know leaves their records as they
    // were.
    static const std::map<std::string, std::pair<std::string, std::string>> digests = {
        {"EmptySession_23-976fps_DefaultExportOptions_PT2020.3", {"aa6190ab99dbc529", "cbf29ce484222325"}},
        {"ExtendedChars_TextEditFormat_PT2023.3", {"7560fc27233d39ca", "cbf29ce484222325"}},
        {"ExtendedChars_UTF8Format_PT2023.3", {"289c3342e5d53836", "cbf29ce484222325"}},
        {"FPPFinal_23-976fps_DefaultExportOptions_PT2020.3", {"62bd3383ba9136fa", "cfdfe9a881b813b1"}},
        {"MarkerRulersAndTrackMarkers_PT2023.12", {"8168b10ce631afeb", "cbf29ce484222325"}},
        {"NewLinesAndTabs_DefaultExportOptions_PT2023.6", {"71bbd8b95af67484", "cbf29ce484222325"}},
        {"OneOfEverything_23-976fps_DefaultExportOptions_PT2020.3", {"71e73dc810b8f466", "28e47f5482b72908"}},
        {"Plugins_23-976fps_DefaultExportOptions_PT2020.3", {"754c7f2ce8d635b5", "4b9545ac2d6b8d18"}},
        {"SimpleTest_23-976fps_DefaultExportOptions_PT2020.3", {"49bef23e119bae83", "6caed0f7a4ae30f3"}},
        {"TimeFormats_BarsBeats_PT2022.9", {"85ddc7fdf241b75f", "85ddc7fdf241b75f"}},
        {"TimeFormats_BarsBeats_ShowSubframes_PT2022.9", {"85ddc7fdf241b75f", "85ddc7fdf241b75f"}},
        {"TimeFormats_FeetFrames_PT2022.9", {"9902a3125ff8072a", "85ddc8fdf241b912"}},
        {"TimeFormats_FeetFrames_ShowSubframes_PT2022.9", {"ba895c5ded9ae267", "85ddc8fdf241b912"}},
        {"TimeFormats_MinSecs_PT2022.9", {"d3d8b23c4a42a2b6", "84cb22a471dcf714"}},
        {"TimeFormats_MinSecs_ShowSubframes_PT2022.9", {"8f54cc8c72327e08", "84cb22a471dcf714"}},
        {"TimeFormats_Samples_PT2022.9", {"e81e585b80d50549", "85ddc9fdf241bac5"}},
        {"TimeFormats_Samples_ShowSubframes_PT2022.9", {"3ac5e07a76b0a7cc", "85ddc9fdf241bac5"}},
        {"TimeFormats_Timecode_PT2022.9", {"b2ddcf4333e83add", "84cb22a471dcf714"}},
        {"TimeFormats_Timecode_ShowSubframes_PT2022.9", {"69be320155b35ea2", "84cb22a471dcf714"}},
        {"TracksOnly_OnlyTrackEDLs_PT2023.6", {"154f920972f8983b", "1b2b9a2b42c2fb8a"}},
        {"UnrecognizedSection_23-976fps_DefaultExportOptions_PT2020.3",
         {"49bef23e119bae83", "6caed0f7a4ae30f3"}},
    };
    return digests;
}

} // namespace

TEST(SessionTextCorpusRecords, BothReadersGiveTheRecordsTheyGaveBefore) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto files = kadro::testing::corpusFiles(corpus / "session-text", ".txt");
    ASSERT_FALSE(files.empty()) << "no session texts in " << corpus;
    for (const auto& path : files) {
        // Cuts twelve characters without looking at them, so SessionText_Foo is looked up as Foo.
        // A stem shorter than that makes substr throw.
        const auto name = path.stem().string().substr(std::string_view("SessionText_").size());
        const auto text = kadro::testing::ScratchFolder::contents(path);
        const std::pair digests{textDigest(text), arrangementDigest(text)};
        const auto expected = recorded().find(name);
        // A new export fails the test but doesn't stop it; the message is written as a table
        // entry, ready to be put into recorded().
        if (expected == recorded().end()) {
            ADD_FAILURE() << "an export without recorded digests: {\"" << name << "\", {\"" << digests.first
                          << "\", \"" << digests.second << "\"}},";
            continue;
        }
        EXPECT_EQ(digests, expected->second) << name;
    }
}
