#pragma once
// A classifier's verdicts, one request at a time on its strand, each audio span's kept for the
// object's lifetime once found.
#include "KadroApp/Classification/AudioClassifying.h"
#include "KadroApp/Classification/Kelvrin/KelvrinLightOutput.h"
#include "KadroShared/Core/Async/Executor.h"

#include <asio/awaitable.hpp>

#include <functional>
#include <string>
#include <unordered_map>

namespace kadro {

class KelvrinVerdicts {
public:
    // How a classifier finds the verdict of a span it has not classified yet; runs on the strand.
    using Find = std::function<asio::awaitable<KelvrinLightOutput>(const AudioClassificationRequest&)>;

    explicit KelvrinVerdicts(Executor executor);

    const Strand& strand() const { return strand_; }
    // The span's kept verdict, else the one `find` gives, kept. Fails as `find` fails.
    asio::awaitable<MLClassification> classify(AudioClassificationRequest request, Find find);
    // On the strand: the span's kept verdict, if any; keeping one found elsewhere, which it gives.
    const MLClassification* kept(const std::string& key) const;
    MLClassification keep(const std::string& key, const KelvrinLightOutput& found);
    // A batch's body run on the strand, ending at a cancellation.
    asio::awaitable<AudioClassifying::Results> batch(asio::awaitable<AudioClassifying::Results> body);

private:
    asio::awaitable<MLClassification> classifyOnStrand(AudioClassificationRequest request, Find find);

    Strand strand_;
    std::unordered_map<std::string, MLClassification> cache_;
};

} // namespace kadro
