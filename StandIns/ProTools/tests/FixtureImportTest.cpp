// Session-data imports of generated AAF fixtures over real gRPC, at 25 and at 29.97 drop frame: clips
// and fades land where the fixture's sidecar says, the original, a timecode-shifted copy and a mapped
// start alike; crossfaded clips stay apart with a cross-fade row.
#include "StandIns/ProTools/tests/ImportRequest.h"
#include "StandIns/ProTools/tests/RawCalls.h"

#include "StandIns/ProTools/Session/TimelinePosition.h"

#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "Morvane/Validator/NativeAAFValidator.h"

using namespace standin;
namespace fx = morvane::fixtures;

namespace {

class FixtureImport : public standin::tests::RawCalls {
protected:
    // Imports `fixture` as the request says into a fresh session of the fixture's rate holding "Dialog".
    StandInSession imported(const fx::WrittenFixture& fixture, const fx::FixtureFrameRate& rate,
                            standin::tests::ImportRequest request) {
        openSession([&](StandInSession& s) {
            s.timecodeRate = {rate.fps, rate.pulledDown, rate.dropFrame};
            s.addTrack({.name = "Dialog"});
            s.clips = {{"own", "f-own", "Dialog", 0, 0, 100, "clip-1"}};
        });
        request.path = fixture.aaf.string();
        EXPECT_EQ(refusalOf(ptsl::CId_Import, request.body()), "") << fixture.aaf;
        return session();
    }

    // Every sidecar clip and fade on its track, `origin` samples (from the session start) at the
    // timeline's start.
    static void expectAsSidecar(const StandInSession& s, const fx::FixtureSidecar& sidecar,
                                std::int64_t origin, const std::string& suffix) {
        for (const auto& track : sidecar.tracks) {
            const auto name = track.name == "Dialog" ? track.name + suffix : track.name;
            using Fade = std::tuple<std::string, std::int64_t, std::int64_t>;
            std::vector<std::pair<std::int64_t, std::int64_t>> want, got;
            std::vector<Fade> wantFades, gotFades;
            for (const auto& c : track.clips)
                want.emplace_back(origin + c.start, origin + c.end);
            for (const auto& f : track.fades)
                wantFades.emplace_back("(" + f.kind + ")", origin + f.start, origin + f.end);
            for (const auto& c : s.clips)
                if (c.track == name && c.channel == 1) got.emplace_back(c.start, c.end());
            for (const auto& f : s.fades)
                if (f.track == name && f.channel == 1) gotFades.emplace_back(f.rowName(), f.start, f.end);
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            std::sort(gotFades.begin(), gotFades.end());
            std::sort(wantFades.begin(), wantFades.end());
            EXPECT_EQ(got, want) << sidecar.name << " " << name;
            EXPECT_EQ(gotFades, wantFades) << sidecar.name << " " << name;
        }
    }

    // The crossfades fixture at 25 fps, as new tracks at its own time code.
    StandInSession importedCrossfades() {
        crossfades = fx::FixtureWriter::write(fx::PipelineFixtures::crossfades(), folder.path());
        standin::tests::ImportRequest request;
        request.match = "MT_ImportAsNewTrack";
        request.timecode = "MaintainAbsoluteTimeCodeValues";
        return imported(crossfades, crossfadesRate, request);
    }

    kadro::testing::ScratchFolder folder;
    fx::FixtureFrameRate crossfadesRate = fx::FixtureFrameRate::ndf(25);
    fx::WrittenFixture crossfades;
};

} // namespace

TEST_F(FixtureImport, DialogFXOldLandsAsItsSidecarSaysAtBothRates) {
    const struct {
        fx::FixtureFrameRate rate;
        const char* mappedStart;
    } rates[] = {{fx::FixtureFrameRate::ndf(25), "00:00:10:00"},
                 {fx::FixtureFrameRate::df2997(), "00:01:00;02"}};
    for (const auto& [rate, mappedStart] : rates) {
        const auto original =
            fx::FixtureWriter::write(fx::PipelineFixtures::dialogFXOld(rate), folder.path());
        const auto shifted = fx::FixtureWriter::shiftedCopy(original, folder.path(), "Shifted", 50);
        const StandInTimecodeRate sessionRate{rate.fps, rate.pulledDown, rate.dropFrame};
        // The first sample of the start frame, as the session's timeline counts its labels.
        const auto timelineStart = [&](const fx::FixtureSidecar& sidecar) {
            return TimelinePosition::frameStart(sidecar.startFrames, 48000, sessionRate);
        };

        // Matched by name: "Dialog" takes the fixture's clips in place of its own.
        standin::tests::ImportRequest absolute;
        absolute.timecode = "MaintainAbsoluteTimeCodeValues";
        auto s = imported(original, rate, absolute);
        expectAsSidecar(s, original.sidecar, timelineStart(original.sidecar), "");

        // The shifted copy, as new tracks: 50 frames later by its own time code.
        absolute.match = "MT_ImportAsNewTrack";
        s = imported(shifted, rate, absolute);
        expectAsSidecar(s, shifted.sidecar, timelineStart(shifted.sidecar), ".1");
        EXPECT_EQ(timelineStart(shifted.sidecar) - timelineStart(original.sidecar), rate.samples(50, 48000));

        standin::tests::ImportRequest mapped = absolute;
        mapped.timecode = "MapStartTimeCodeTo";
        mapped.mappedStart = mappedStart;
        s = imported(original, rate, mapped);
        expectAsSidecar(s, original.sidecar, TimelinePosition::labelSamples(mappedStart, 48000, sessionRate),
                        ".1");
    }
}

TEST_F(FixtureImport, CrossfadedAndLoneClipsStayApartWithTheirFades) {
    const auto s = importedCrossfades();
    expectAsSidecar(s, crossfades.sidecar, crossfadesRate.samples(crossfades.sidecar.startFrames, 48000), ".1");
    EXPECT_FALSE(s.fades.empty());
}

// The client reads each clip with its fades inside it and crossfaded clips as one; the import, reading
// the sequence itself, places the same ranges, so moving a range the client knows carries every piece.
TEST_F(FixtureImport, ClipsTheClientReadsCoverExactlyWhatTheImportPlaces) {
    const auto s = importedCrossfades();
    const auto origin = crossfadesRate.samples(crossfades.sidecar.startFrames, 48000);
    const auto engine = morvane::NativeAAFValidator::makeEngine(crossfades.aaf);
    std::size_t faded = 0;
    for (const auto& track : morvane::NativeAAFValidator::tracks(engine)) {
        const auto name = track.name == "Dialog" ? track.name + ".1" : track.name;
        using Range = std::pair<std::int64_t, std::int64_t>;
        std::vector<Range> client, placed;
        for (const auto& c : track.clips) {
            client.emplace_back(origin + c.startPosition, origin + c.startPosition + c.duration);
            faded += c.fadeIn > 0 || c.fadeOut > 0;
        }
        std::vector<Range> pieces;
        for (const auto& c : s.clips)
            if (c.track == name && c.channel == 1) pieces.emplace_back(c.start, c.end());
        std::sort(pieces.begin(), pieces.end());
        for (const auto& piece : pieces) // pieces that overlap are one crossfaded run
            if (!placed.empty() && piece.first < placed.back().second)
                placed.back().second = std::max(placed.back().second, piece.second);
            else
                placed.push_back(piece);
        std::sort(client.begin(), client.end());
        EXPECT_EQ(client, placed) << name;
        for (const auto& f : s.fades) {
            if (f.track != name || f.channel != 1) continue;
            EXPECT_TRUE(std::any_of(client.begin(), client.end(),
                                    [&](const Range& r) { return r.first <= f.start && f.end <= r.second; }))
                << name << " " << f.rowName() << " at " << f.start << " lies outside every clip";
        }
    }
    EXPECT_GT(faded, 0u) << "the fixture has faded clips";
}
