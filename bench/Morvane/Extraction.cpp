// Extraction cost against a plain copy of the same bytes: a 24-bit stereo WAV at 48 kHz of
// --megabytes=N (60 seconds, 17.3 MB, unless told) trimmed whole through ffmpeg, and the same file copied;
// the same WAV linked from an AAF whose clips use its first two thirds, brought in, and those bytes
// copied and flushed to disk; a session of eight clips, an eighth of the file each, cut by the session
// trimmer, and the same eight byte ranges copied, as they are and each flushed to disk as the trimmer
// flushes every file it cuts.
#include "Morvane/Extraction/AAFEssenceExtractor.h"
#include "Morvane/Extraction/AAFSessionTrimmer.h"
#include "Morvane/Extraction/ExternalMedia.h"
#include "Morvane/Extraction/FFmpegRunner.h"
#include "Morvane/Extraction/OutputFile.h"
#include "Morvane/Extraction/WAVWriter.h"
#include "Morvane/MorvaneFixtures/AwaitResult.h"
#include "Morvane/MorvaneFixtures/EmbeddedExtractionTestAAF.h"
#include "bench/RatioReporter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t bytesPerFrame = 6;
std::int64_t frames = 48000 * 60; // the source's, set from the size asked for

struct Source {
    fs::path dir = fs::temp_directory_path() / ("morvane-bench-extraction-" + std::to_string(::getpid()));
    fs::path wav = dir / "source.wav";
    Source() {
        fs::create_directories(dir);
        std::vector<char> data(std::size_t(frames * bytesPerFrame));
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = char(i * 31);
        const auto header = morvane::WAVWriter::header(std::uint32_t(data.size()), 48000, 24, 2);
        std::ofstream out(wav, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header.data()), header.size());
        out.write(data.data(), std::streamsize(data.size()));
    }
    ~Source() { fs::remove_all(dir); }
};

Source& source() {
    static Source shared;
    return shared;
}

void BM_ExtractThroughFFmpeg(benchmark::State& state) {
    const morvane::FFmpegRunner runner("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    for (auto _ : state)
        morvane::testing::awaitResult(
            runner.trimAudio(source().wav, source().dir / "trimmed.wav", 0, frames));
    state.SetBytesProcessed(state.iterations() * std::int64_t(fs::file_size(source().wav)));
}

void BM_PlainCopy(benchmark::State& state) {
    for (auto _ : state)
        fs::copy_file(source().wav, source().dir / "copied.wav", fs::copy_options::overwrite_existing);
    state.SetBytesProcessed(state.iterations() * std::int64_t(fs::file_size(source().wav)));
}

std::int64_t usedFrames = frames * 2 / 3;

// An output folder emptied before each pass, outside the timed part, as a run's folder is before it
// starts: a pass writes new files, never over the last pass's.
class EmptiedFolder {
public:
    explicit EmptiedFolder(fs::path path) : path_(std::move(path)) {}
    const fs::path& path() const { return path_; }
    void empty(benchmark::State& state) const {
        state.PauseTiming();
        fs::remove_all(path_);
        fs::create_directories(path_);
        state.ResumeTiming();
    }

private:
    fs::path path_;
};

// One source mob linking the WAV and clips of its matched clip mob using its first two thirds, brought
// in as a run does: into an empty folder, which is flushed once the file is written.
void BM_BringInPartlyUsedWAV(benchmark::State& state) {
    using namespace morvane;
    const auto aaf = testing::aafFile(testing::extractionFileRoot({testing::linkedMob(1, {"source.wav"})}));
    const auto refs = MobReferenceMaps::build(aaf.mobsInStorageOrder());
    const EmptiedFolder output(source().dir / "linked");
    const AAFEssenceExtractor extractor(aaf.sharedCFB(), source().dir / "edit.aaf", output.path(),
                                        FFmpegRunner("/usr/bin/ffmpeg", "/usr/bin/ffprobe"));
    const ExternalMedia::TrimRanges used = {
        {testing::extractionMobText(1), {{0, usedFrames / 2}, {usedFrames / 4, usedFrames}}}};
    for (auto _ : state) {
        output.empty(state);
        if (testing::awaitResult(
                extractor.extractExternal(aaf, refs, {testing::extractionMobText(1)}, true, used, 48000))
                .empty())
            state.SkipWithError("the linked file was not brought in");
        OutputFile::flushFolder(output.path());
    }
    state.SetBytesProcessed(state.iterations() * usedFrames * bytesPerFrame);
}

// The copy is made durable as the extraction's output is: a new file in an empty folder, its content
// and then its folder flushed to disk. Extracted audio must survive a crash, and a copy still in the
// page cache has not yet done that work.
void BM_CopyOfBytesUsed(benchmark::State& state) {
    std::vector<char> buffer(std::size_t(44 + usedFrames * bytesPerFrame));
    const EmptiedFolder output(source().dir / "copied");
    const auto copy = output.path() / "used.wav";
    for (auto _ : state) {
        output.empty(state);
        std::ifstream(source().wav, std::ios::binary).read(buffer.data(), std::streamsize(buffer.size()));
        const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (out < 0 || ::write(out, buffer.data(), buffer.size()) != ssize_t(buffer.size()) || ::fsync(out) != 0)
            state.SkipWithError("the copy was not written");
        if (out >= 0) ::close(out);
        morvane::OutputFile::flushFolder(output.path());
    }
    state.SetBytesProcessed(state.iterations() * usedFrames * bytesPerFrame);
}

constexpr std::int64_t sessionClips = 8;
std::int64_t clipFrames = frames / sessionClips;

std::vector<morvane::AAFSessionTrimmer::Source> trimSession() {
    std::vector<morvane::AAFSessionTrimmer::Source> clips;
    for (std::int64_t i = 0; i < sessionClips; ++i)
        clips.push_back({{0, i}, source().wav, i * clipFrames + 1, clipFrames, false});
    return clips;
}

void BM_TrimSession(benchmark::State& state) {
    const morvane::FFmpegRunner runner("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    const auto session = trimSession();
    const auto out = source().dir / "session";
    fs::create_directories(out);
    for (auto _ : state)
        if (morvane::testing::awaitResult(morvane::AAFSessionTrimmer::trimClips(session, 48000, out, runner))
                .size() != std::size_t(sessionClips))
            state.SkipWithError("a clip was not cut");
    state.SetBytesProcessed(state.iterations() * sessionClips * clipFrames * bytesPerFrame);
}

// The clips' byte ranges copied one by one, each into its own file; with `durable`, each file is
// flushed to disk before it is closed, as the trimmer flushes each file it cuts.
void copyClipRanges(benchmark::State& state, bool durable) {
    std::vector<char> buffer(std::size_t(clipFrames * bytesPerFrame));
    for (auto _ : state) {
        std::ifstream in(source().wav, std::ios::binary);
        for (std::int64_t i = 0; i < sessionClips; ++i) {
            in.seekg(44 + (i * clipFrames + 1) * bytesPerFrame);
            in.read(buffer.data(), std::streamsize(buffer.size()));
            const auto copy = source().dir / ("copy" + std::to_string(i) + ".raw");
            if (!durable) {
                std::ofstream(copy, std::ios::binary).write(buffer.data(), std::streamsize(buffer.size()));
                continue;
            }
            const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (out < 0 || ::write(out, buffer.data(), buffer.size()) != ssize_t(buffer.size()) || ::fsync(out) != 0)
                state.SkipWithError("a copy was not written");
            if (out >= 0) ::close(out);
        }
    }
    state.SetBytesProcessed(state.iterations() * sessionClips * clipFrames * bytesPerFrame);
}

void BM_PlainCopyOfClipRanges(benchmark::State& state) {
    copyClipRanges(state, false);
}

void BM_DurableCopyOfClipRanges(benchmark::State& state) {
    copyClipRanges(state, true);
}

} // namespace

BENCHMARK(BM_ExtractThroughFFmpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BringInPartlyUsedWAV)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyOfBytesUsed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrimSession)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopyOfClipRanges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DurableCopyOfClipRanges)->Unit(benchmark::kMillisecond)->UseRealTime();

using kadro::bench::Ratio;

int main(int argc, char** argv) {
    if (const auto megabytes = kadro::bench::takeSize(argc, argv, "megabytes", 0); megabytes > 0)
        frames = std::max<std::int64_t>(sessionClips * 2, megabytes * 1000 * 1000 / bytesPerFrame);
    usedFrames = frames * 2 / 3;
    clipFrames = frames / sessionClips;
    return kadro::bench::runWithRatios(
        argc, argv,
        {Ratio::described("session trim", "BM_TrimSession", "BM_PlainCopyOfClipRanges",
                          "copying the clips' bytes"),
         Ratio::described("session trim", "BM_TrimSession", "BM_DurableCopyOfClipRanges",
                          "copying the clips' bytes, each copy flushed to disk"),
         Ratio::described("whole-file extraction of a partly used linked PCM WAV", "BM_BringInPartlyUsedWAV",
                          "BM_CopyOfBytesUsed", "copying the bytes used")});
}
