#include "Morvane/Extraction/AAFSessionTrimmer.h"

#include "Morvane/Extraction/OutputFile.h"

#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/Extraction/ExtractionCancelled.h"
#include "Morvane/Extraction/PCMFileCutter.h"
#include "Morvane/Extraction/ParallelJobs.h"
#include "Morvane/Extraction/ParallelResults.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace morvane {

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t probeTolerance = 100; // samples a file may differ from its clip and count as cut

struct Job {
    TrackClip key;
    fs::path essencePath;
    fs::path outputPath;
    std::int64_t startSample = 0; // at the file's rate
    std::int64_t sampleCount = 0; // at the file's rate, never 0
    std::int64_t fileRate = 0;
    bool fromFileStart = false; // the clip starts at the file's first sample
};

std::optional<std::int64_t> truncated(long double value) {
    constexpr long double limit = 9223372036854775807.0L;
    if (!std::isfinite(value) || value >= limit || value < -limit) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// A count of session-rate samples at the file's rate.
std::optional<std::int64_t> atFileRate(std::int64_t samples, std::int64_t sessionRate,
                                       std::int64_t fileRate) {
    if (sessionRate == fileRate) return samples;
    const auto scaled = std::roundl(static_cast<long double>(samples) * static_cast<long double>(fileRate) /
                                    static_cast<long double>(sessionRate));
    return truncated(scaled);
}

fs::path trimmedName(const fs::path& essence, std::size_t track, std::size_t clip) {
    return essence.filename().stem().string() + "_t" + std::to_string(track) + "c" + std::to_string(clip) +
           ".wav";
}

// A recorded offset is taken as it stands, so one already applied to the file (0 in a merged
// file) is never applied again.
std::optional<Job> jobFor(const AAFSessionTrimmer::Source& clip, std::int64_t sessionRate,
                          const fs::path& outputDir) {
    if (clip.merged || clip.essence.filename().empty() || !isRegularFile(clip.essence)) return std::nullopt;
    const auto fileRate = AAFSessionTrimmer::fileSampleRate(clip.essence);
    if (!fileRate) return std::nullopt; // its rate unknown, no cut can be placed
    const std::int64_t rate = sessionRate > 0 ? sessionRate : *fileRate;

    if (clip.offset < 0 || clip.length <= 0) return std::nullopt;
    const auto sourceEnd = kadro::checkedAdd(clip.offset, clip.length);
    if (!sourceEnd) return std::nullopt;
    const auto start = atFileRate(clip.offset, rate, *fileRate);
    const auto end = atFileRate(*sourceEnd, rate, *fileRate);
    if (!start || !end || *end <= *start) return std::nullopt;
    return Job{clip.key,
               clip.essence,
               outputDir / trimmedName(clip.essence, std::size_t(clip.key.track), std::size_t(clip.key.clip)),
               *start,
               *end - *start,
               *fileRate,
               clip.offset == 0};
}

std::vector<Job> collectJobs(const std::vector<AAFSessionTrimmer::Source>& clips, std::int64_t sessionRate,
                             const fs::path& outputDir) {
    std::vector<Job> jobs;
    for (const auto& clip : clips)
        if (auto job = jobFor(clip, sessionRate, outputDir)) jobs.push_back(std::move(*job));
    return jobs;
}

// Whether the whole file already is the clip's range, within the tolerance. A PCM file's length
// is in its header; any other file's is probed.
asio::awaitable<bool> fileIsClip(const Job& job, const std::optional<PCMFileCutter::Layout>& pcm,
                                 const FFmpegRunner& ffmpeg) {
    std::optional<std::int64_t> fileLength;
    if (pcm) {
        fileLength = pcm->frameCount;
    } else {
        auto probing = ffmpeg.probeDuration(job.essencePath);
        const double seconds = co_await std::move(probing);
        fileLength = truncated(static_cast<long double>(seconds) * static_cast<long double>(job.fileRate));
    }
    if (!fileLength) throw std::range_error("probed duration out of range");
    const auto difference = *fileLength - job.sampleCount;
    const bool within = difference <= probeTolerance && difference >= -probeTolerance;
    co_return within;
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Cuts one clip, PCM WAV and AIFF in-process on the pool, anything else through ffmpeg; true when
// its trimmed file was written. A failed or cancelled cut leaves no file; a cancelled one throws.
asio::awaitable<bool> runJob(const Job& job, const FFmpegRunner& ffmpeg, kadro::Executor pool) {
    if (!isRegularFile(job.essencePath)) co_return false;
    std::exception_ptr failure;
    try {
        const auto pcm = PCMFileCutter::probe(job.essencePath);
        bool wholeFile = false;
        if (job.fromFileStart) {
            auto checking = fileIsClip(job, pcm, ffmpeg);
            wholeFile = co_await std::move(checking);
        }
        if (wholeFile) co_return false;
        removeQuietly(job.outputPath); // an earlier file must not pass for this cut
        const std::int64_t end = job.startSample + job.sampleCount;
        if (pcm && pcm->sampleRate == job.fileRate) {
            auto cutting = kadro::runOn(pool, [&job, &pcm, end](kadro::CancelToken token) {
                PCMFileCutter::cut(job.essencePath, *pcm, job.outputPath, job.startSample, end, token);
            });
            co_await std::move(cutting);
        } else {
            auto trimming = ffmpeg.trimAudio(job.essencePath, job.outputPath, job.startSample, end);
            co_await std::move(trimming);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        removeQuietly(job.outputPath);
        if (isCancellation(failure)) std::rethrow_exception(failure);
        co_return false;
    }
    // A tool that ended well but wrote nothing leaves the clip its untrimmed file.
    if (isRegularFile(job.outputPath) && !OutputFile::isEmpty(job.outputPath)) co_return true;
    removeQuietly(job.outputPath);
    co_return false;
}

// Header reading.

// Walks the chunks after the 12-byte form header to `id` and reads its first `need` bytes.
std::optional<std::vector<unsigned char>> findChunk(std::ifstream& in, const char* id, std::size_t need,
                                                    bool bigEndian) {
    constexpr int chunkLimit = 256;
    for (int n = 0; n < chunkLimit; ++n) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) return std::nullopt;
        const std::uint64_t size = loadU32(head + 4, bigEndian);
        if (std::memcmp(head, id, 4) == 0) {
            std::vector<unsigned char> body(need);
            if (size < need || !in.read(reinterpret_cast<char*>(body.data()), std::streamsize(need)))
                return std::nullopt;
            return body;
        }
        if (std::memcmp(head, "data", 4) == 0 || std::memcmp(head, "SSND", 4) == 0) return std::nullopt;
        if (!in.seekg(std::streamoff(size + (size & 1)), std::ios::cur)) return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int64_t> AAFSessionTrimmer::fileSampleRate(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char form[12];
    if (!in.read(reinterpret_cast<char*>(form), 12)) return std::nullopt;
    const auto is = [&](std::size_t at, const char* text) { return std::memcmp(form + at, text, 4) == 0; };
    if ((is(0, "RIFF") || is(0, "RF64") || is(0, "BW64")) && is(8, "WAVE")) {
        const auto fmt = findChunk(in, "fmt ", 16, false);
        if (!fmt) return std::nullopt;
        const std::int64_t rate = loadU32LE(fmt->data() + 4);
        return rate > 0 ? std::optional(rate) : std::nullopt;
    }
    if (is(0, "FORM") && (is(8, "AIFF") || is(8, "AIFC"))) {
        const auto comm = findChunk(in, "COMM", 18, true);
        return comm ? PCMFileCutter::extendedRate(comm->data() + 8) : std::nullopt;
    }
    return std::nullopt;
}

asio::awaitable<AAFSessionTrimmer::TrimmedPaths>
AAFSessionTrimmer::trimClips(std::vector<Source> clips, std::int64_t sessionRate, fs::path outputDir,
                             FFmpegRunner ffmpeg, kadro::Executor pool) {
    TrimmedPaths trimmed;
    std::exception_ptr failure;
    try {
        auto collecting = kadro::runOn(pool, [&] { return collectJobs(clips, sessionRate, outputDir); });
        const auto jobs = co_await std::move(collecting);
        ParallelResults<bool> cut(jobs.size());
        std::vector<std::string> keys;
        for (const auto& job : jobs)
            keys.push_back(job.outputPath.string());
        auto cutting = ParallelJobs::run(
            keys, [&](std::size_t i) { return cut.setWhenDone(i, runJob(jobs[i], ffmpeg, pool)); });
        co_await std::move(cutting);
        for (std::size_t i = 0; i < jobs.size(); ++i)
            if (cut.get(i).value_or(false)) trimmed[jobs[i].key] = jobs[i].outputPath;
    } catch (...) {
        // Allocation failures and the like report what was cut so far; a cancellation goes on.
        failure = std::current_exception();
    }
    if (isCancellation(failure)) std::rethrow_exception(failure);
    co_return trimmed;
}

} // namespace morvane
