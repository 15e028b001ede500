// Hashing project records as sets of them do: 10,000 clips with a few metadata entries each, 100 tracks
// of 100 placed clips, and 10,000 clip movements put in a set; comparing 10,000 pairs of session
// identities, whose texts compare as Unicode texts.
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/ClipMovement.h"
#include "KadroShared/Models/Project/Track.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using namespace kadro;

// The records differ in shape as well as in value: mono and stereo alternate, and every third clip
// has a source mob ID, so optional and absent text both get hashed.
std::vector<Clip> clips() {
    std::vector<Clip> out(10'000);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto& c = out[i];
        c.id = EntityID<Clip>{Uuid::random()};
        c.name = "Clip " + std::to_string(i);
        c.fileURL = "file:///Media/A" + std::to_string(i) + ".wav";
        c.durationSamples = std::int64_t(i) * 480;
        c.channelCount = 1 + std::int64_t(i % 2);
        c.metadata = {{"SCENE", std::to_string(i % 20)}, {"TAKE", std::to_string(i % 7)}};
        if (i % 3 == 0) c.sourceMobID = "urn:smpte:umid:" + std::to_string(i);
    }
    return out;
}

// Clips start 48,000 samples apart, and the last one at 4,752,000 still fits the `int` product.
// The placed IDs are random and belong to no `Clip` record.
std::vector<Track> tracks() {
    std::vector<Track> out(100);
    for (std::size_t t = 0; t < out.size(); ++t) {
        out[t].id = EntityID<Track>{Uuid::random()};
        out[t].name = "Track " + std::to_string(t);
        for (int k = 0; k < 100; ++k) out[t].clips.push_back({EntityID<Clip>{Uuid::random()}, k * 48'000});
    }
    return out;
}

// Names repeat across records, with 20 different sources, but the clip name and start are unique
// to each. Record 19 moves from "Track 19" to "Track 20".
std::vector<ClipMovement> movements() {
    std::vector<ClipMovement> out(10'000);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto& m = out[i];
        m.clipID = EntityID<Clip>{Uuid::random()};
        m.clipName = "Clip " + std::to_string(i);
        m.startSample = std::int64_t(i) * 4800;
        m.sourceTrackName = "Track " + std::to_string(i % 20);
        m.targetTrackName = "Track " + std::to_string(i % 20 + 1);
    }
    return out;
}

// Adds up the hashes so that each one is needed for the result; unsigned overflow just wraps. An
// item is one record, so for tracks the rate counts whole tracks with their 100 clips, not clips.
template <class T> void hashAll(benchmark::State& state, const std::vector<T>& records) {
    for (auto _ : state) {
        std::size_t sum = 0;
        for (const auto& r : records) sum += std::hash<T>{}(r);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(records.size()));
}

// The records are built as the argument, before the timed loop starts, and live until `hashAll`
// returns.
void HashClips(benchmark::State& state) { hashAll(state, clips()); }
void HashTracks(benchmark::State& state) { hashAll(state, tracks()); }

void MovementSet(benchmark::State& state) {
    const auto records = movements();
    for (auto _ : state) {
        std::unordered_set<ClipMovement> set(records.begin(), records.end());
        // Offers the same records again. Each is looked up and found equal to one already held, so
        // this pass measures hashing and comparison without adding an element.
        set.insert(records.begin(), records.end());
        benchmark::DoNotOptimize(set.size());
    }
    // Doubled because each iteration offers every record twice, 20,000 insertions for 10,000
    // movements.
    state.SetItemsProcessed(state.iterations() * std::int64_t(records.size()) * 2);
}

// Mixes equal and unequal pairs, all built before timing. Pair 3 differs in its path, pair 5 only
// in how its name is encoded, and pair 15 in both.
void CompareIdentities(benchmark::State& state) {
    std::vector<std::pair<ProToolsSessionIdentity, ProToolsSessionIdentity>> pairs;
    for (int i = 0; i < 10'000; ++i) {
        ProToolsSessionIdentity a{"Reel " + std::to_string(i), "/Sessions/Reel " + std::to_string(i) + ".ptx"};
        auto b = a;
        if (i % 3 == 0) b.path += "x";
        // Both names read "Café", one with a single code point and the other with e and a
        // combining accent. Their bytes differ but they are canonically equivalent, so a plain
        // byte comparison would call them unequal.
        if (i % 5 == 0) b.name = "Caf\u00e9 " + std::to_string(i), a.name = "Cafe\u0301 " + std::to_string(i);
        pairs.emplace_back(a, b);
    }
    for (auto _ : state) {
        int equal = 0;
        // Binds by reference, so no strings are copied inside the timed loop.
        for (const auto& [a, b] : pairs) equal += a == b;
        benchmark::DoNotOptimize(equal);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(pairs.size()));
}

} // namespace

BENCHMARK(HashClips)->Unit(benchmark::kMicrosecond);
BENCHMARK(HashTracks)->Unit(benchmark::kMicrosecond);
BENCHMARK(MovementSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompareIdentities)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
