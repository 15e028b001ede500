/*
 * Walks the spans from a given index and decides for each whether its converted samples may share
 * a window. Each span visited adds one entry, so entry k belongs to span first + k and the
 * result's size tells where to resume. Entries start as not shared, which covers spans that are
 * too long, empty or failing.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinShortSpans.h"

#include "KadroApp/Classification/Kelvrin/KelvrinError.h"
#include "KadroApp/Classification/Kelvrin/KelvrinSpanReader.h"

#include <cmath>
#include <memory>

namespace kadro {

std::vector<KelvrinShortSpans::Read> KelvrinShortSpans::read(const std::filesystem::path& file,
                                                             const std::vector<Span>& spans, std::size_t first,
                                                             const Rule& rule, std::size_t budget) {
    std::vector<Read> out;
    if (first >= spans.size()) return out;
    // Opened outside the try, so a failure here reaches the caller, while a later one marks only
    // its own span.
    auto reader = std::make_unique<KelvrinSpanReader>(file, spans[first].start, spans[first].end, 1);
    std::size_t held = 0;
    // The budget is tested before a span is read, so the total can pass it by part of one span.
    for (std::size_t i = first; i < spans.size() && held < budget; ++i) {
        Read read;
        try {
            // A decoder that seeks into compressed audio gives other samples after a read than after an
            // open: such a file is opened again for each span.
            if (i != first && reader->seeksExactly())
                reader->restart(spans[i].start, spans[i].end);
            else if (i != first)
                reader = std::make_unique<KelvrinSpanReader>(file, spans[i].start, spans[i].end, 1);
            // The count is known once converted: a converter may give one sample more or fewer.
            const auto length = reader->convertedLength();
            // The extra one lets in a span whose expected count is one too high; the rule then
            // decides on the real count.
            if (length > 0 && std::size_t(length) <= rule.longest + 1) {
                auto samples = reader->wholeSpan();
                if (!rule.shares(samples.size())) {
                    out.push_back(std::move(read));
                    continue;
                }
                const bool quiet = samples.empty() ||
                                   quietWhenLooped(samples, KelvrinSpanReader::windowLength);
                read.shared = true;
                read.summary = {reader->sampleCount(), quiet ? 1 : 0, reader->rms()};
                // A quiet span keeps its summary alone and uses none of the budget.
                if (!quiet) read.samples = std::move(samples);
                held += read.samples.size();
            }
        } catch (const KelvrinError&) {
            // Its own window reader says why.
            read = Read{};
        }
        out.push_back(std::move(read));
    }
    return out;
}

bool KelvrinShortSpans::Rule::shares(std::size_t samples) const {
    // With longest 100, step 20 and anyFrom 50, counts of 40 and 55 share and 30 does not. A step
    // of 0 turns off the multiples and avoids a remainder by zero.
    return samples > 0 && samples <= longest && ((step > 0 && samples % step == 0) || samples >= anyFrom);
}

bool KelvrinShortSpans::quietWhenLooped(const std::vector<float>& samples, std::size_t length) {
    double whole = 0, prefix = 0;
    // Needs at least one sample, as the count is a divisor here and below.
    const std::size_t rest = length % samples.size();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double square = double(samples[i]) * samples[i];
        whole += square;
        if (i < rest) prefix += square;
    }
    // Gives the loop's energy without building it: 3 samples in a window of 8 count twice in full,
    // plus the first 2 once more.
    const double squares = double(length / samples.size()) * whole + prefix;
    return std::sqrt(squares / double(length)) < KelvrinSpanReader::quietRMS;
}

} // namespace kadro
