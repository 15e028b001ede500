// Both passes on generated projects: every clip ends on exactly one lane, audio lanes stay in start
// order, created lanes hold no overlapping clips, and lanes with a keeper hold one bucket.
#include "KadroApp/Reorganisation/LaneClips.h"
#include "KadroApp/Reorganisation/SubcategoryNormalizer.h"
#include "KadroApp/Reorganisation/TimelineReorganizer.h"
#include "KadroApp/tests/ReorganisationFixtures.h"
#include "KadroShared/Models/Classification/SubcategoryCatalog.h"

#include <gtest/gtest.h>

#include <random>

namespace kadro {
namespace {

using namespace testing;

// Builds one random project from a seed. Every choice comes from the single engine random_, so
// adding, removing or reordering a draw changes all that follows it and gives each seed a
// different project.
class ProjectGenerator {
public:
    explicit ProjectGenerator(std::uint64_t seed) : random_(seed) {}

    Fixture fixture;
    VerdictMap verdicts;
    std::int64_t sampleRate = kRate;

    // Pairs come first, then mono tracks, then the optional take, then the optional video track.
    // addTake writes to the last tracks in the list, so it has to run after the audio tracks exist
    // and before the video one is appended.
    void generate() {
        // One project in eight hands both passes a rate of zero, while its clips are still laid
        // out in kRate samples.
        if (pick(8) == 0) sampleRate = 0;
        const std::size_t pairs = pick(3), monos = 2 + pick(6);
        for (std::size_t i = 0; i < pairs; ++i) {
            const auto category = randomCategory();
            auto left = categoryTrack(fixture, "Pair " + std::to_string(i) + "_L", category);
            auto right = categoryTrack(fixture, "Pair " + std::to_string(i) + "_R", category);
            fillTwins(left, right);
        }
        for (std::size_t i = 0; i < monos; ++i)
            fill(categoryTrack(fixture, "Track " + std::to_string(i), randomCategory()));
        if (pick(3) == 0) addTake();
        if (pick(3) == 0) {
            auto v = categoryTrack(fixture, "Picture", video);
            fixture.tracks[v].mediaType = MediaType::video;
            fill(v);
        }
    }

private:
    // Returns 0 to n - 1. n must not be zero, since the remainder would then be undefined.
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(random_() % n); }

    ClipCategory randomCategory() {
        static const ClipCategory all[] = {speech, music, sfx, unknown, others};
        return all[pick(5)];
    }

    std::optional<std::string> randomTag(ClipCategory category) {
        // One clip in five has no tag and one in five gets custom-0 or custom-1. The rest take a
        // catalogue id, and a quarter of those look it up under a freshly drawn category, so tag
        // and category can disagree.
        switch (pick(5)) {
        case 0:
            return std::nullopt;
        case 1:
            return "custom-" + std::to_string(pick(2));
        default: {
            auto entries = SubcategoryCatalog::subcategories(pick(4) == 0 ? randomCategory() : category);
            // Guards the pick below, which cannot draw from an empty list.
            if (entries.empty()) return std::nullopt;
            return entries[pick(entries.size())].id;
        }
        }
    }

    EntityID<Clip> newClip(std::int64_t samples, const std::string& name = "c",
                           std::optional<ClipCategory> likely = std::nullopt) {
        auto id = fixture.clipOfSamples(pick(10) == 0 ? "Fade In " + name : name, samples);
        // One clip in ten gets no entry in verdicts. For the others a given likely category is
        // used two times in three, and otherwise one is drawn at random.
        if (pick(10) != 0) {
            const auto category = likely && pick(3) != 0 ? *likely : randomCategory();
            verdicts[id] = verdict(category, 1.0, pick(10) == 0, randomTag(category));
        }
        return id;
    }

    std::int64_t randomLength() { return pick(12) == 0 ? 0 : static_cast<std::int64_t>(pick(9 * kRate)); }

    // Next start: often abutting (within a sample), sometimes overlapping, else after a gap.
    std::int64_t nextStart(std::int64_t end) {
        // The first case lands one sample before the end, on it or one after it. The second steps
        // back by up to two seconds, so a start can be negative or precede the previous clip's,
        // and a generated track need not be in start order.
        switch (pick(4)) {
        case 0:
            return end + static_cast<std::int64_t>(pick(3)) - 1;
        case 1:
            return end - static_cast<std::int64_t>(pick(2 * kRate));
        default:
            return end + static_cast<std::int64_t>(pick(20 * kRate));
        }
    }

    void fill(std::size_t track) {
        std::int64_t end = 0;
        for (std::size_t n = pick(9); n > 0; --n) {
            const std::int64_t start = nextStart(end), length = randomLength();
            fixture.tracks[track].clips.push_back(at(newClip(length), start));
            // Follows the clip just placed, not the furthest end so far, so a short clip inside a
            // long one moves the end back.
            end = start + length;
        }
    }

    // Stereo clips, mostly of one category that differs from the pair's, a few seconds apart.
    void fillTwins(std::size_t left, std::size_t right) {
        // Drawn independently of the category the two tracks carry, so the two can coincide.
        const auto strayCategory = randomCategory();
        std::int64_t end = 0;
        for (std::size_t n = pick(9); n > 0; --n) {
            const std::int64_t start =
                pick(2) == 0 ? nextStart(end) : end + static_cast<std::int64_t>(pick(4 * kRate));
            const std::int64_t length = randomLength();
            const auto leftClip = newClip(length, "c", strayCategory);
            fixture.tracks[left].clips.push_back(at(leftClip, start));
            // One left clip in four stays without a twin. Half of the twins start with the left
            // clip, the others 4 samples before to 4 after it.
            if (pick(4) != 0) {
                // Twins mostly start together and agree; some run longer than their left clip.
                const std::int64_t offset = pick(2) == 0 ? 0 : static_cast<std::int64_t>(pick(9)) - 4;
                const auto rightClip = newClip(pick(2) == 0 ? length * 3 : length);
                // The twin already has its own random verdict or none. This replaces it two times
                // in three, provided the left clip has a verdict to copy.
                if (pick(3) != 0 && verdicts.count(leftClip)) verdicts[rightClip] = verdicts[leftClip];
                fixture.tracks[right].clips.push_back(at(rightClip, start + offset));
            }
            // Only the left clip moves the end. A twin of triple length can thus overlap the next
            // right clip: 2 s on the left gives 6 s on the right, while the next pair may start at
            // 3 s.
            end = start + length;
        }
    }

    // Adds one clip per channel with a shared mob, start and length, walking back from the last
    // track. With five tracks and three channels, channel 1 goes to index 4, channel 2 to 3 and
    // channel 3 to 2.
    void addTake() {
        const std::size_t channels = 2 + pick(2);
        // With fewer tracks than channels the unsigned index below would wrap round.
        if (fixture.tracks.size() < channels) return;
        const std::int64_t start = static_cast<std::int64_t>(pick(60 * kRate)), length = 1 + randomLength();
        const std::string mob = "mob-" + std::to_string(pick(1000));
        for (std::size_t ch = 0; ch < channels; ++ch) {
            auto id = newClip(length, "take");
            fixture.clips[id].sourceMobID = mob;
            fixture.clips[id].sourceChannel = static_cast<std::int64_t>(ch + 1);
            auto& track = fixture.tracks[fixture.tracks.size() - 1 - ch];
            if (track.mediaType == MediaType::audio) track.clips.push_back(at(id, start));
        }
    }

    std::mt19937_64 random_;
};

// Leaves the track out, so a clip may change lanes but not time. A multiset keeps repeats, so a
// clip placed twice shows up as well as a lost one.
std::multiset<std::pair<std::string, std::int64_t>> placements(const std::vector<Track>& tracks) {
    std::multiset<std::pair<std::string, std::int64_t>> out;
    for (const auto& t : tracks)
        for (const auto& p : t.clips)
            out.insert({p.clipID.rawValue.text(), p.startSample});
    return out;
}

// Both passes are compared with the generated tracks, so before is the same for each call.
void expectLanesSound(const std::vector<Track>& before, const std::vector<Track>& after, const Fixture& f,
                      const std::string& pass) {
    EXPECT_EQ(placements(after), placements(before)) << pass;
    for (const auto& t : after) {
        if (t.mediaType != MediaType::audio) continue;
        EXPECT_TRUE(
            std::is_sorted(t.clips.begin(), t.clips.end(),
                           [](const auto& a, const auto& b) { return a.startSample < b.startSample; }))
            << pass << " " << t.name;
        // Tracks from the generator may overlap from the start, so only lanes the passes created
        // are held to this rule.
        if (!t.isAutoCreated) continue;
        // Each clip is tested against those before it, which covers every pair once.
        for (std::size_t i = 0; i < t.clips.size(); ++i) {
            std::vector<PlacedClip> others(t.clips.begin(), t.clips.begin() + static_cast<std::ptrdiff_t>(i));
            EXPECT_FALSE(LaneClips::collides(t.clips[i], others, f.clips)) << pass << " " << t.name;
        }
    }
}

TEST(Reorganisation, InvariantsHoldOnGeneratedProjects) {
    CategorySettings settings;
    // Only custom-0 is declared here, so generated custom-1 tags have no bucket in the settings.
    settings.customBuckets["custom-0"] = sfx;
    settings.tagHome["fx-whooshes"] = "custom-0";
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        // Puts the seed in every failure message, so the failing project can be generated again
        // alone.
        SCOPED_TRACE(seed);
        ProjectGenerator g(seed);
        g.generate();
        const bool renameAll = seed % 2 == 0;

        TimelineReorganizer::Planner planner(g.fixture.tracks, g.fixture.clips, g.verdicts, g.sampleRate);
        planner.collectStrays();
        planner.placeStrays();
        auto categorised = planner.result();
        expectLanesSound(g.fixture.tracks, categorised, g.fixture, "category");
        if (renameAll) categorised = TimelineReorganizer::renamingOriginalTracks(categorised);

        // Takes the verdicts from the planner, not the generator, so it must be built after the
        // first pass has run.
        SubcategoryNormalizer::Pass pass(categorised, g.fixture.clips, planner.verdicts, settings,
                                         g.sampleRate);
        pass.run(renameAll);
        auto normalised = pass.result();
        expectLanesSound(g.fixture.tracks, normalised, g.fixture, "subcategory");
        for (const auto& [lane, keeper] : pass.keepers)
            for (const auto& placed : pass.lanes[lane].clips) {
                // Pinned clips may stay in a lane whose keeper is another bucket, and clips with
                // an empty bucket are accepted too.
                if (pass.verdict(placed.clipID).isPinned) continue;
                const auto bucket = pass.bucket(placed.clipID);
                EXPECT_TRUE(bucket.empty() || bucket == keeper)
                    << pass.lanes[lane].track.name << " " << bucket;
            }
    }
}

} // namespace
} // namespace kadro
