#include "NorviRenameKit/NorviClassifier.h"

#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "NorviRenameKit/Internal/AsciiText.h"
#include "NorviRenameKit/Internal/Normalizer.h"
#include "NorviRenameKit/Pipeline/Confidence.h"

#include <asio/post.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <latch>
#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>

namespace norvi::rename {

namespace {

// The distinct names of a batch: each name's slot among them, and the first index of each.
struct DistinctNames {
    std::vector<std::size_t> slotOf;
    std::vector<std::size_t> firstIndex;

    explicit DistinctNames(const std::vector<std::string>& names) {
        std::unordered_map<std::string_view, std::size_t> slots;
        slots.reserve(names.size());
        slotOf.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto [at, added] = slots.try_emplace(names[i], firstIndex.size());
            if (added) firstIndex.push_back(i);
            slotOf.push_back(at->second);
        }
    }
};

// Classifies the distinct names in chunks on the worker pool and the calling thread, then copies each
// name's result into the caller's list, again in chunks on every thread that took part. A thread keeps
// its working results and frees them itself once every copy is made. A pool task that starts after the
// last chunk is taken has nothing to do and ends at once; the caller does whatever no helper took.
class ParallelClassification : public std::enable_shared_from_this<ParallelClassification> {
public:
    using Classify = std::function<RenameResult(std::size_t slot)>;

    ParallelClassification(std::size_t count, std::size_t threads, Classify classify)
        : count_(count), chunk_(std::max<std::size_t>(1, count / (threads * 8))),
          chunks_((count + chunk_ - 1) / chunk_), threads_(threads), classify_(std::move(classify)),
          where_(count), held_(threads) {}

    // Classifies, then sets `out[i]` to the result of slot `slotOf[i]` for every i. Rethrows the first
    // error a classification or a copy threw.
    void run(const kadro::Executor& pool, const std::vector<std::size_t>& slotOf,
             std::vector<RenameResult>& out) {
        for (std::size_t t = 1; t < threads_; ++t)
            asio::post(pool, [self = shared_from_this(), t] { self->help(t); });
        std::vector<RenameResult> own;
        drain(own, 0);
        std::unique_lock lock(mutex_);
        allDone_.wait(lock, [&] { return doneChunks_ == chunks_; });
        lock.unlock();
        struct Release {
            std::latch& latch;
            ~Release() { latch.count_down(); }
        } release{copied_};
        if (!error_) {
            slotOf_ = &slotOf;
            out_ = &out;
            copyChunk_ = std::max<std::size_t>(1, slotOf.size() / (threads_ * 8));
            copyChunks_ = (slotOf.size() + copyChunk_ - 1) / copyChunk_;
        }
        copyStart_.count_down();
        copy();
        lock.lock();
        allDone_.wait(lock, [&] { return doneCopyChunks_ == copyChunks_; });
        if (error_) std::rethrow_exception(error_);
    }

private:
    const RenameResult& result(std::size_t slot) const {
        const auto [thread, index] = where_[slot];
        return (*held_[thread])[index];
    }

    void help(std::size_t thread) {
        std::vector<RenameResult> own;
        if (!drain(own, thread)) return;
        copyStart_.wait();
        copy();
        copied_.wait(); // `own` is freed here, on the thread that made it
    }

    // Takes copy chunks until none is left.
    void copy() {
        for (std::size_t from = nextCopy_.fetch_add(1) * copyChunk_; from / copyChunk_ < copyChunks_;
             from = nextCopy_.fetch_add(1) * copyChunk_) {
            std::exception_ptr failure;
            try {
                for (std::size_t i = from, end = std::min(slotOf_->size(), from + copyChunk_); i < end; ++i)
                    (*out_)[i] = result((*slotOf_)[i]);
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard lock(mutex_);
            if (failure && !error_) error_ = failure;
            if (++doneCopyChunks_ == copyChunks_) allDone_.notify_all();
        }
    }

    // Takes chunks until none is left; whether it took any.
    bool drain(std::vector<RenameResult>& own, std::size_t thread) {
        held_[thread] = &own;
        bool took = false;
        for (std::size_t from = next_.fetch_add(chunk_); from < count_; from = next_.fetch_add(chunk_)) {
            took = true;
            std::exception_ptr failure;
            if (!failed_) try {
                    for (std::size_t slot = from, end = std::min(count_, from + chunk_); slot < end; ++slot) {
                        own.push_back(classify_(slot));
                        where_[slot] = {thread, own.size() - 1};
                    }
                } catch (...) {
                    failure = std::current_exception();
                    failed_ = true; // the rest of the chunks are only counted
                }
            std::lock_guard lock(mutex_);
            if (failure && !error_) error_ = failure;
            if (++doneChunks_ == chunks_) allDone_.notify_all();
        }
        return took;
    }

    const std::size_t count_;
    const std::size_t chunk_;
    const std::size_t chunks_;
    const std::size_t threads_;
    const Classify classify_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> failed_{false};
    std::vector<std::pair<std::size_t, std::size_t>> where_; // per slot: thread, index among its results
    std::vector<const std::vector<RenameResult>*> held_;     // per thread: its results
    std::mutex mutex_;
    std::condition_variable allDone_;
    std::size_t doneChunks_ = 0;
    std::exception_ptr error_;
    // The copy phase, set by the caller before `copyStart_` opens: none after an error.
    const std::vector<std::size_t>* slotOf_ = nullptr;
    std::vector<RenameResult>* out_ = nullptr;
    std::size_t copyChunk_ = 1;
    std::size_t copyChunks_ = 0;
    std::atomic<std::size_t> nextCopy_{0};
    std::size_t doneCopyChunks_ = 0;
    std::latch copyStart_{1};
    std::latch copied_{1};
};

} // namespace

NorviClassifier::NorviClassifier(KnowledgeBase knowledgeBase, ModelResolver modelResolver)
    : knowledgeBase_(std::move(knowledgeBase)), pipeline_(knowledgeBase_),
      modelResolver_(std::move(modelResolver)) {}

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
        if (h->instrument)
            result.instruments.push_back(*h->instrument);
        else if (h->category)
            result.instruments.push_back(*h->category);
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
    for (const auto& h : output.generalInfo)
        context.generalInfoKeywords.push_back(h->keyword);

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
    std::stable_sort(matches.begin(), matches.end(), [](const InstrumentMatch& a, const InstrumentMatch& b) {
        return a.confidence > b.confidence;
    });
    return matches;
}

std::vector<RenameResult> NorviClassifier::classifyBatch(const std::vector<std::string>& names,
                                                         ProcessingLevel level) const {
    const DistinctNames distinct(names);
    const auto classifySlot = [&](std::size_t slot) {
        return classify(names[distinct.firstIndex[slot]], level);
    };
    std::vector<RenameResult> results;
    results.reserve(names.size());
    const std::size_t count = distinct.firstIndex.size();
    if (count < parallelThreshold) {
        std::vector<RenameResult> once;
        once.reserve(count);
        for (std::size_t slot = 0; slot < count; ++slot)
            once.push_back(classifySlot(slot));
        for (const auto slot : distinct.slotOf)
            results.push_back(once[slot]);
        return results;
    }
    const std::size_t cores = kadro::WorkerPool::cores();
    const auto work = std::make_shared<ParallelClassification>(count, std::min(cores, count), classifySlot);
    results.resize(names.size());
    work->run(kadro::WorkerPool::shared(), distinct.slotOf, results);
    return results;
}

} // namespace norvi::rename
