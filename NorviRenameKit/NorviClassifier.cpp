#include "NorviRenameKit/NorviClassifier.h"

#include "NorviRenameKit/Internal/AsciiText.h"
#include "NorviRenameKit/Internal/Normalizer.h"
#include "NorviRenameKit/Pipeline/Confidence.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

namespace norvi::rename {

namespace {

// Runs body(i) for every i below count. The calling thread takes items like the helpers do, so the
// loop finishes even when no helper ever runs, and no pool worker is left waiting on other work.
template <class Body> void parallelFor(std::size_t count, const Body& body) {
    std::atomic<std::size_t> next{0};
    const auto drain = [&] {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) body(i);
    };
    const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min(cores, count) - 1;
    std::vector<std::jthread> threads;
    threads.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(drain);
    drain();
}

} // namespace

NorviClassifier::NorviClassifier(KnowledgeBase knowledgeBase, ModelResolver modelResolver)
    : knowledgeBase_(std::move(knowledgeBase)), pipeline_(knowledgeBase_), modelResolver_(std::move(modelResolver)) {}

NorviClassifier::NorviClassifier(ModelResolver modelResolver)
    : NorviClassifier(KnowledgeBase::bundled(), std::move(modelResolver)) {}

RenameResult NorviClassifier::classify(const std::string& name, ProcessingLevel level) const {
    const auto normalized = Normalizer::normalizeBytes(name);
    const auto output = pipeline_.run(normalized.cleaned, normalized.normalized, level);
    const auto score = Confidence::score(output.instruments, output.generalInfo, output.normalized);

    RenameResult result;
    result.input = name;
    result.level = level;
    for (const auto& h : output.instruments) {
        if (h->category) result.categories.push_back(*h->category);
        if (h->instrument) result.instruments.push_back(*h->instrument);
        else if (h->category) result.instruments.push_back(*h->category);
        result.keywords.push_back(h->keyword);
    }
    result.confidence = score.confidence;
    result.categoryScores = score.categoryScores;
    result.isUncertain = output.instruments.size() != 1;
    if (output.instruments.empty() && modelResolver_) applyModelFallback(output, result);

    if (level != ProcessingLevel::classify) {
        result.matches = matchesOf(output);
        result.cleanedName = output.cleanedName;
        if (level == ProcessingLevel::rename) result.name = output.name;
    }
    return result;
}

void NorviClassifier::applyModelFallback(const Pipeline::Output& output, RenameResult& result) const {
    ResolutionContext context;
    context.cleanedName = ascii::upper(output.cleaned);
    std::set<std::string> candidates;
    for (const auto& h : output.leftoverCategorizable)
        if (h->category) candidates.insert(*h->category);
    context.candidateCategories.assign(candidates.begin(), candidates.end());
    for (const auto& h : output.generalInfo) context.generalInfoKeywords.push_back(h->keyword);

    const auto guess = modelResolver_(context);
    if (!guess) return;
    const auto category = ascii::upper(guess->category);
    result.categories = {category};
    result.instruments = {guess->instrument};
    result.keywords.clear();
    result.categoryScores = {{category, 1.0}};
    result.confidence = guess->confidence;
    result.isUncertain = false;
}

std::vector<InstrumentMatch> NorviClassifier::matchesOf(const Pipeline::Output& output) {
    std::vector<InstrumentMatch> matches;
    for (const auto& h : output.instruments) {
        InstrumentMatch m;
        m.category = h->category.value_or("UNKNOWN");
        m.instrument = h->instrument;
        m.keyword = h->keyword;
        m.matchedText = h->start < h->end ? std::string(output.normalized.begin() + h->start,
                                                        output.normalized.begin() + h->end)
                                          : h->keyword;
        m.range = {h->start, h->end};
        m.confidence = h->score;
        matches.push_back(std::move(m));
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const InstrumentMatch& a, const InstrumentMatch& b) { return a.confidence > b.confidence; });
    return matches;
}

std::vector<RenameResult> NorviClassifier::classifyBatch(const std::vector<std::string>& names,
                                                         ProcessingLevel level) const {
    std::vector<RenameResult> results(names.size());
    const auto classifyOne = [&](std::size_t i) { results[i] = classify(names[i], level); };
    if (names.size() < parallelThreshold) {
        for (std::size_t i = 0; i < names.size(); ++i) classifyOne(i);
    } else {
        parallelFor(names.size(), classifyOne);
    }
    return results;
}

} // namespace norvi::rename
