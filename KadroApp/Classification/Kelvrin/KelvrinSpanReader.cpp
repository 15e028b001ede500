/*
 * Cuts a span of an audio file into windows, one bounded step per call. next() takes windows from
 * the pending samples and reads a chunk only when they run short. readChunk() passes channel 0 to
 * convert(), which resamples if the rates differ, and append() adds the result to the pending
 * samples and the totals. The constructor and restart() both end in aim(), which sets the
 * remaining_ and atEnd_ that steer the reading. wholeSpan() takes the same path but gives the
 * samples uncut.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinSpanReader.h"

#include "KadroApp/Classification/Kelvrin/KelvrinError.h"
#include "KadroApp/Classification/Kelvrin/KelvrinRules.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace kadro {

namespace {

// Frames of one read call: a chunk is read in pieces so that many channels never need a huge buffer.
constexpr std::size_t interleavedLimit = std::size_t(1) << 20;

} // namespace

// Owns the C handles. source_ is a complete member before the constructor's body runs, so a throw
// from that body still releases whatever was opened by then.
struct KelvrinSpanReader::Source {
    int fd = -1;
    SNDFILE* file = nullptr;
    SF_INFO info{};
    soxr_t resampler = nullptr;
    std::vector<float> interleaved;

    // The descriptor goes last and is closed here, because sf_open_fd got SF_FALSE and sf_close
    // therefore leaves it open.
    ~Source() {
        if (resampler) soxr_delete(resampler);
        if (file) sf_close(file);
        if (fd >= 0) ::close(fd);
    }
};

KelvrinSpanReader::KelvrinSpanReader(std::filesystem::path file, std::optional<std::int64_t> start,
                                     std::optional<std::int64_t> end, std::size_t batchSize)
    : file_(std::move(file)), batchSize_(std::max<std::size_t>(batchSize, 1)),
      source_(std::make_unique<Source>()) {
    auto fail = [this](std::string reason) {
        return KelvrinError::unreadableAudio(file_, std::move(reason));
    };
    auto& s = *source_;
    // Non-blocking, so that a FIFO cannot hang the open; the check of the type follows on the descriptor.
    s.fd = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (s.fd < 0) throw fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(s.fd, &st) != 0 || !S_ISREG(st.st_mode)) throw fail("not a regular file");
    ::fcntl(s.fd, F_SETFL, ::fcntl(s.fd, F_GETFL) & ~O_NONBLOCK);
    s.file = sf_open_fd(s.fd, SFM_READ, &s.info, SF_FALSE);
    // Without a handle to ask, libsndfile gives the reason of the last failed open for a null one.
    if (!s.file) throw fail(sf_strerror(nullptr));
    const int rate = s.info.samplerate;
    if (rate < lowestRate || rate > highestRate)
        throw fail("unsupported sample rate of " + decimalText(rate) + " Hz (1000 to 768000 Hz are read)");
    // The divisions by the channel count below and in readChunk() rely on this check.
    if (s.info.channels < 1) throw fail("no audio channels");

    if (rate != targetRate) {
        const auto io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const auto quality = soxr_quality_spec(SOXR_HQ, 0);
        soxr_error_t error = nullptr;
        // One channel whatever the file has, since readChunk() drops the others before the
        // conversion.
        s.resampler = soxr_create(rate, targetRate, 1, &error, &io, &quality, nullptr);
        if (error || !s.resampler)
            throw fail("no converter from " + decimalText(rate) + " Hz, " + decimalText(s.info.channels) +
                       " channel(s) to 32 kHz mono");
    }
    try {
        // Up to 8 channels a chunk fits one read (1048576 / 8 = 131072 frames); with 16 it takes
        // two reads of 65536. The lower bound of 1 keeps perRead from reaching zero.
        const auto perRead =
            std::max<std::size_t>(1, std::min(chunkFrames, interleavedLimit / std::size_t(s.info.channels)));
        s.interleaved.resize(perRead * std::size_t(s.info.channels));
        input_.resize(chunkFrames);
        // Room for a converted chunk and some slack: at 16000 Hz 2 * 131072 + 4096 = 266240
        // samples. A fuller result is not lost, as convert() loops until its input is used up.
        output_.resize(std::size_t(double(targetRate) / rate * double(chunkFrames)) + 4096);
    } catch (const std::bad_alloc&) {
        throw fail("could not allocate the audio buffers");
    }
    aim(start, end);
}

void KelvrinSpanReader::restart(std::optional<std::int64_t> start, std::optional<std::int64_t> end) {
    auto& s = *source_;
    // The converter still holds samples of the old span, which would otherwise run into the new
    // one.
    if (s.resampler) {
        if (auto error = soxr_clear(s.resampler)) throw KelvrinError::unreadableAudio(file_, error);
    }
    pending_.clear();
    pendingStart_ = 0;
    // Otherwise a short end of the new span would be filled up with audio of the old one.
    lastFull_.reset();
    batch_.clear();
    sumOfSquares_ = 0;
    sampleCount_ = 0;
    quietWindowCount_ = 0;
    aim(start, end);
}

void KelvrinSpanReader::aim(std::optional<std::int64_t> start, std::optional<std::int64_t> end) {
    auto& s = *source_;
    const std::int64_t length = s.info.frames;
    // With 1000 frames, 800 to 2000 becomes 800 to 1000, so 200 remain. A start of 1200 becomes
    // 1000 and the span is empty: there is no seek, and next() finishes at once without windows.
    const std::int64_t first = std::clamp<std::int64_t>(start.value_or(0), 0, length);
    const std::int64_t last = std::min<std::int64_t>(end.value_or(length), length);
    remaining_ = 0;
    atEnd_ = last <= first;
    if (atEnd_) return;
    if (sf_seek(s.file, first, SEEK_SET) < 0) throw KelvrinError::unreadableAudio(file_, sf_strerror(s.file));
    remaining_ = last - first;
}

bool KelvrinSpanReader::seeksExactly() const {
    // The mask leaves the sample encoding and removes the container, so the same answer holds for
    // WAV and AIFF alike.
    switch (source_->info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        return true;
    default:
        return false;
    }
}

std::int64_t KelvrinSpanReader::convertedLength() const {
    const auto rate = source_->info.samplerate;
    // 100 frames at 44100 Hz come to 72.56 samples, and (3200000 + 44099) / 44100 gives 73.
    // remaining_ shrinks with each chunk, so the length of the whole span is only to be had before
    // the first read.
    return rate == targetRate ? remaining_ : (remaining_ * targetRate + rate - 1) / rate;
}

std::vector<float> KelvrinSpanReader::wholeSpan() {
    while (!atEnd_)
        readChunk();
    std::vector<float> samples(pending_.begin() + std::ptrdiff_t(pendingStart_), pending_.end());
    pending_.clear();
    pendingStart_ = 0;
    return samples;
}

KelvrinSpanReader::~KelvrinSpanReader() = default;

double KelvrinSpanReader::rms() const {
    // The totals come from append(), so dropped quiet windows weigh in, and samples repeated in
    // the final window count once.
    return sampleCount_ == 0 ? 0.0 : std::sqrt(sumOfSquares_ / double(sampleCount_));
}

KelvrinSpanReader::Step KelvrinSpanReader::next() {
    bool readOne = false;
    for (;;) {
        // Cutting comes before reading, so windows left over from the last chunk go out before
        // more samples pile up. A batch that is not full yet stays in batch_ for the next step.
        if (cutWindows()) return {std::exchange(batch_, {}), false};
        if (atEnd_) {
            // cutWindows() has just returned false, so less than one window is pending and batch_
            // has room for one more.
            finalWindow();
            return {std::exchange(batch_, {}), true};
        }
        if (readOne) return {};
        readChunk();
        readOne = true;
    }
}

// True means a full batch, with the rest still pending behind pendingStart_. False means less than
// a window is left, moved to the front; erasing only then saves shifting the samples for every
// window.
bool KelvrinSpanReader::cutWindows() {
    while (pending_.size() - pendingStart_ >= windowLength) {
        const auto begin = pending_.begin() + std::ptrdiff_t(pendingStart_);
        Window window(begin, begin + std::ptrdiff_t(windowLength));
        pendingStart_ += windowLength;
        // Kept even if keep() drops the window as quiet, since finalWindow() needs the audio right
        // before the tail.
        lastFull_ = window;
        keep(std::move(window));
        if (batch_.size() == batchSize_) return true;
    }
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(pendingStart_));
    pendingStart_ = 0;
    return false;
}

// A quiet window is counted but takes no place in the batch, so cutWindows() goes on to the next
// one.
void KelvrinSpanReader::keep(Window window) {
    double squares = 0;
    for (float v : window)
        squares += double(v) * v;
    if (std::sqrt(squares / double(window.size())) < quietRMS) {
        ++quietWindowCount_;
        return;
    }
    batch_.push_back(std::move(window));
}

void KelvrinSpanReader::readChunk() {
    auto& s = *source_;
    const auto channels = std::size_t(s.info.channels);
    const auto perRead = s.interleaved.size() / channels;
    std::size_t got = 0;
    const auto wanted = std::size_t(std::min<std::int64_t>(remaining_, std::int64_t(chunkFrames)));
    while (got < wanted) {
        const auto ask = std::min(perRead, wanted - got);
        const auto n = sf_readf_float(s.file, s.interleaved.data(), sf_count_t(ask));
        // Checked before the count, because a short read can mean an error as well as the end of
        // the file.
        if (sf_error(s.file) != SF_ERR_NO_ERROR)
            throw KelvrinError::unreadableAudio(file_, sf_strerror(s.file));
        if (n <= 0) break;
        for (std::size_t i = 0; i < std::size_t(n); ++i)
            input_[got + i] = s.interleaved[i * channels];
        got += std::size_t(n);
        if (std::size_t(n) < ask) break;
    }
    remaining_ -= std::int64_t(got);
    // A file shorter than its header said ends here too.
    if (got == 0 || got < wanted) remaining_ = 0;
    // Set before the conversion, which needs to know whether this is the last chunk. Even a chunk
    // that got nothing goes through convert(), so that the converter is flushed.
    atEnd_ = remaining_ == 0;
    convert(input_.data(), got, atEnd_);
}

void KelvrinSpanReader::convert(const float* input, std::size_t frames, bool last) {
    auto& s = *source_;
    if (!s.resampler) {
        append(input, frames);
        return;
    }
    auto failed = [this](const char* why) { return KelvrinError::unreadableAudio(file_, why); };
    std::size_t consumed = 0;
    while (consumed < frames) {
        std::size_t used = 0, produced = 0;
        if (auto error = soxr_process(s.resampler, input + consumed, frames - consumed, &used, output_.data(),
                                      output_.size(), &produced))
            throw failed(error);
        // No progress on either side would keep this loop running forever.
        if (used == 0 && produced == 0) throw failed("audio conversion failed");
        append(output_.data(), produced);
        consumed += used;
    }
    if (!last) return;
    // Flush what the filter still holds.
    for (;;) {
        std::size_t produced = 0;
        // A null input tells soxr that the signal is over; it takes new audio only after restart()
        // has cleared it. The rest may exceed output_, hence the loop until nothing comes.
        if (auto error =
                soxr_process(s.resampler, nullptr, 0, nullptr, output_.data(), output_.size(), &produced))
            throw failed(error);
        if (produced == 0) return;
        append(output_.data(), produced);
    }
}

void KelvrinSpanReader::append(const float* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        sumOfSquares_ += double(samples[i]) * samples[i];
    pending_.insert(pending_.end(), samples, samples + count);
    sampleCount_ += std::int64_t(count);
}

void KelvrinSpanReader::finalWindow() {
    const auto pending = pending_.size() - pendingStart_;
    // A span that divides evenly into windows ends without an extra one.
    if (pending == 0) return;
    const std::span<const float> tail(pending_.data() + pendingStart_, pending);
    Window window;
    if (lastFull_) {
        // With 100000 samples pending, the last 220000 of the previous window go in front, so the
        // window covers the final 10 s of the span and overlaps the one before it.
        window.assign(lastFull_->end() - std::ptrdiff_t(windowLength - pending), lastFull_->end());
        window.insert(window.end(), tail.begin(), tail.end());
    } else {
        window = KelvrinRules::fillWindow(tail, windowLength);
    }
    // Only now, as tail points into pending_.
    pending_.clear();
    pendingStart_ = 0;
    keep(std::move(window));
}

} // namespace kadro
