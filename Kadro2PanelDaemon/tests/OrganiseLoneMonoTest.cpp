// Organising a session whose mono tracks are no side of a stereo pair, as a stopped import leaves one
// ("A1" with its clip, unclassified), or a side whose other side keeps its name: no name the organise
// gives carries "_L" or "_R" without its other side, and two tracks that are a left/right pair still
// become one stereo track. Run by the daemon program over the stand-in, as the panel does it.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"
#include "Kadro2PanelDaemon/tests/support/SessionProject.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelTrust.h"

#include <gmock/gmock.h>

#include <set>

namespace kadro::testing {
namespace {

const ProToolsSessionIdentity loneMonoReel{"Lone mono", "/Sessions/LoneMono/LoneMono.ptx"};

struct LoneTrack {
    std::string name;
    standin::StandInTrack::Format format = standin::StandInTrack::Format::mono;
    std::vector<std::int64_t> clipStarts; // seconds; one clip of two seconds each
    std::string clipStem{};               // the clips are "<stem> 1", "<stem> 2"; none: the track's name
};

struct LoneMonoCase {
    std::string label;
    std::vector<LoneTrack> tracks;
    std::vector<std::string> watched; // tracks whose clips are followed
    bool landsStereo = false;         // they end on one stereo track; else each on a mono one
};

void PrintTo(const LoneMonoCase& c, std::ostream* os) {
    *os << c.label;
}

const std::vector<std::string> loneMonoTemplate{"Sync Dialogue", "Hard FX", "Foley", "MX temp"};

void fillLoneMonoSession(standin::StandInSession& session, const std::vector<LoneTrack>& tracks) {
    for (const auto& name : loneMonoTemplate) {
        standin::StandInTrack empty;
        empty.name = name;
        session.addTrack(std::move(empty));
    }
    for (const auto& t : tracks) {
        standin::StandInTrack track;
        track.name = t.name;
        track.format = t.format;
        session.addTrack(std::move(track));
        const std::int64_t channels = t.format == standin::StandInTrack::Format::stereo ? 2 : 1;
        const auto stem = t.clipStem.empty() ? t.name : t.clipStem;
        for (std::size_t k = 0; k < t.clipStarts.size(); ++k) {
            const auto start = t.clipStarts[k];
            for (std::int64_t channel = 1; channel <= channels; ++channel) {
                standin::StandInClip c;
                c.name = stem + " " + std::to_string(k + 1);
                c.fileId = "file-" + c.name;
                c.clipId = "clip-" + t.name + "-" + std::to_string(k + 1);
                c.track = t.name;
                c.start = start * session.sampleRate;
                c.sourceEnd = 2 * session.sampleRate;
                c.channel = channel;
                session.clips.push_back(std::move(c));
            }
        }
    }
}

// The session's track names that hold a clip named as one of `clipNames`.
std::set<std::string> tracksHolding(const standin::StandInSession& session,
                                    const std::set<std::string>& clipNames) {
    std::set<std::string> out;
    for (const auto& c : session.clips)
        if (clipNames.contains(c.name)) out.insert(c.track);
    return out;
}

// The names other than the session's own (`was`) with a "_L" or "_R" whose other side is not among
// `names`, letter case aside.
std::vector<std::string> sidesWithoutTheirOther(const std::vector<std::string>& names,
                                                const std::set<std::string>& was) {
    std::set<std::string> lower;
    for (const auto& n : names)
        lower.insert(UnicodeText::lowerCased(n));
    std::vector<std::string> out;
    for (const auto& n : names)
        if (const auto side = StereoSuffix::ofCreated(n);
            side && !was.contains(n) &&
            !lower.contains(UnicodeText::lowerCased(side->base) + side->lowerPartner()))
            out.push_back(n);
    return out;
}

std::set<std::string> clipNamesOn(const standin::StandInSession& session, const std::string& track) {
    std::set<std::string> out;
    for (const auto& c : session.clips)
        if (c.track == track) out.insert(c.name);
    return out;
}

class OrganiseLoneMono : public ::testing::TestWithParam<LoneMonoCase> {};

TEST_P(OrganiseLoneMono, ALoneMonoTrackGetsNoSideSuffix) {
    const auto& c = GetParam();
    DaemonProgram daemon;
    RoadStandIn road(daemon, loneMonoReel);
    road.standIn.host().withSessions(
        [&](standin::SessionStore& store) { fillLoneMonoSession(store.require(), c.tracks); });
    const auto before = road.session();
    std::set<std::string> watchedClips;
    for (const auto& name : c.watched)
        for (const auto& clip : clipNamesOn(before, name))
            watchedClips.insert(clip);
    ASSERT_FALSE(watchedClips.empty());
    std::set<std::string> sessionNames;
    for (const auto& t : before.tracks)
        sessionNames.insert(t.name);

    auto client = daemon.start(120s);
    ASSERT_NE(client, nullptr);
    client->handshake();
    client->command(KadroCommand::trust, 1, false);
    ASSERT_TRUE(client->answer(1).value<PanelTrust>().trusted);
    const ImportSettings settings;
    const auto project = sessionProject(before);
    client->command(KadroCommand::classify, 2, PanelClassification{project, settings, Uuid::random()});
    const auto classified = client->answer(2).value<ClassificationResult>();
    ASSERT_FALSE(classified.failure.has_value()) << *classified.failure;
    const ImportJob organise = organiseJob(loneMonoReel, settings, project, classified.project);
    client->command(KadroCommand::runJob, 3, organise);
    const auto outcome = client->answer(3).value<ImportOutcome>();
    for (const auto& step : outcome.progress.steps)
        EXPECT_NE(step.state, JobProgress::StepState::failed) << step.id << ": " << step.message.value_or("");

    std::vector<std::string> classifiedNames;
    for (const auto& t : classified.project.tracks)
        classifiedNames.push_back(t.name);
    EXPECT_THAT(sidesWithoutTheirOther(classifiedNames, sessionNames), ::testing::IsEmpty())
        << ::testing::PrintToString(classifiedNames);
    const auto after = road.session();
    std::vector<std::string> names;
    for (const auto& t : after.tracks)
        names.push_back(t.name);
    EXPECT_THAT(sidesWithoutTheirOther(names, sessionNames), ::testing::IsEmpty())
        << ::testing::PrintToString(names);
    const auto landed = tracksHolding(after, watchedClips);
    if (c.landsStereo) ASSERT_EQ(landed.size(), 1u) << ::testing::PrintToString(names);
    for (const auto& name : landed) {
        const auto* track = after.track(name);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->format,
                  c.landsStereo ? standin::StandInTrack::Format::stereo : standin::StandInTrack::Format::mono)
            << name << " in " << ::testing::PrintToString(names);
    }
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
}

using F = standin::StandInTrack::Format;
INSTANTIATE_TEST_SUITE_P(
    Cases, OrganiseLoneMono,
    ::testing::Values(
        LoneMonoCase{"StoppedImport", {{"A1", F::mono, {0}}}, {"A1"}},
        LoneMonoCase{"LoneLeftName", {{"Room_L", F::mono, {0, 4}}}, {"Room_L"}},
        LoneMonoCase{
            "LeftOfAnEmptyRight", {{"Room_L", F::mono, {0, 4}}, {"Room_R", F::mono, {}}}, {"Room_L"}},
        LoneMonoCase{"AmongStereo", {{"Stereo Bed", F::stereo, {0, 6}}, {"A1", F::mono, {2}}}, {"A1"}},
        // Paired by its clips with a lane an earlier run named, which keeps its name; the pair merges.
        LoneMonoCase{"PartnerKeepsItsName",
                     {{"Unknown 1", F::mono, {0}, "Clip"}, {"A1", F::mono, {0}, "Clip"}},
                     {"Unknown 1", "A1"},
                     true},
        LoneMonoCase{
            "RealPair", {{"Amb_L", F::mono, {0, 4}}, {"Amb_R", F::mono, {0, 4}}}, {"Amb_L", "Amb_R"}, true}),
    [](const auto& info) { return info.param.label; });

} // namespace
} // namespace kadro::testing
