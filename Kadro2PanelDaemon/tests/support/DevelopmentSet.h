#pragma once
// Test-only: development sets of post-like AAFs written by the fixture writer from labelled recordings,
// read and classified by the daemon program as the panel does it, and the plan scored against every
// clip's known category. Small AAFs with tracks and clips named as nobody would ("A1", "Clip 0001") or
// as editors name them ("DIA 1", "SFX 2", "MX_L", the recordings' own names, one clip in ten on a track
// of another class), at 23.976, 24, 25 and 29.97, mono and stereo, and one reel of 48 tracks. The
// recordings come from Debian packages extracted into a data folder's x/ by `apt-get download` and
// `dpkg-deb -x`, labelled by the training script's source table.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"

#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Project/Project.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kadro::testing::devset {

namespace fs = std::filesystem;

constexpr int rate = 48000;

struct Recording {
    std::string stem;
    ClipCategory truth = ClipCategory::unknown;
    std::vector<float> samples;
};

using Recordings = std::map<ClipCategory, std::vector<Recording>>;

// A row of the source table: which files of a package are of which class, and the package's family and
// split.
struct SourceRule {
    std::string package, family, split, cls, pattern;
};

// Whether the recordings of a package whose first row is this are taken.
using RuleFilter = std::function<bool(const SourceRule&)>;

// Up to `perClass` recordings of each class of the packages `take` accepts, chosen alike on every run,
// each at least 0.4 s long (speech and effects up to 6 s, music up to 60 s) and of a stem no other holds:
// clips are named, written and scored by it. The first matching row of a package decides a file's
// class, as in training.
Recordings recordings(const fs::path& data, const RuleFilter& take, std::size_t perClass = 60);

struct AAF {
    std::string label; // "uninformative", "editor", "reel"
    morvane::fixtures::FixtureScenario scenario;
    std::map<std::string, ClipCategory> truthOfClip;  // by clip name
    std::map<std::string, ClipCategory> truthOfTrack; // the class the track was laid out for
    std::map<std::string, std::vector<float>> sourceAudio;
};

// Three uninformatively named AAFs, three editor-named ones and the reel. Tracks of a class without
// recordings are left out, and misfiled clips are of the classes there are.
std::vector<AAF> aafs(const Recordings& recordings);

// The AAF, its media beside it as the recordings, looped over the handle the scenario gives them.
fs::path written(const AAF& aaf, const fs::path& folder);

struct Score {
    std::map<ClipCategory, std::array<int, 3>> byClass; // right, wrong, unknown
    int clips = 0, right = 0, movesRight = 0, movesWrong = 0;
    int misfiled = 0, caught = 0; // clips of another class than their track's, and those in their folder
    std::vector<std::string> flipped, missed, movedWrongly;

    void add(const Score& o);
    double share() const { return clips ? double(right) / clips : 0; }
    double balanced() const;
    std::string text(const std::string& label) const;
};

// Each clip's folder is the category of the track it lands on. A clip moved when its folder is not its
// source track's; a track flipped when it did not land in the class it was laid out for.
Score score(const AAF& aaf, const Project& sent, const ClassificationResult& result);

// Starts `daemon`, trusts it, has it read and classify every AAF and returns the scores by label.
// Fails the running test (and returns what was scored) when the daemon does not start or a
// classification fails.
std::map<std::string, Score> classified(DaemonProgram& daemon, const std::vector<AAF>& aafs);

} // namespace kadro::testing::devset
