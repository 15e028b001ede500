/*
 * Turns raw track and clip names into catalogue subcategories by running them through a classifier
 * built from a knowledge base file. The constructor loads the file once, and a failed load leaves
 * the classifier null, which makes each later request return an empty map. A request drops blanks
 * and repeats, strips locale codes, classifies the batch on the pool and then joins the results to
 * the original names by position.
 */
#include "KadroApp/Classification/NorviRenameKitRecognizer.h"

#include "KadroApp/Classification/LocaleSuffix.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Classification/SubcategoryCatalog.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_set>

namespace kadro {

namespace {

std::string knowledgeBaseBytes(const std::filesystem::path& url) {
    // Binary mode keeps the bytes as stored. Failure to open and failure while reading both throw,
    // and the constructor turns either into its log line.
    std::ifstream in(url, std::ios::binary);
    if (!in) throw std::runtime_error(std::generic_category().message(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw std::runtime_error("read failed");
    return bytes.str();
}

} // namespace

NorviRenameKitRecognizer::NorviRenameKitRecognizer(const std::filesystem::path& knowledgeBaseURL)
    : NorviRenameKitRecognizer(knowledgeBaseURL, WorkerPool::shared()) {}

NorviRenameKitRecognizer::NorviRenameKitRecognizer(const std::filesystem::path& knowledgeBaseURL,
                                                   Executor pool)
    : pool_(std::move(pool)) {
    // A load that throws a standard exception does not escape: the object stays usable with a null
    // classifier. The member is assigned only after the knowledge base has parsed, so it is never
    // half set.
    try {
        auto knowledgeBase = norvi::rename::KnowledgeBase::fromData(knowledgeBaseBytes(knowledgeBaseURL));
        classifier_ = std::make_shared<const norvi::rename::NorviClassifier>(std::move(knowledgeBase));
        Log::general().notice("Name recognition: knowledge base loaded from " + knowledgeBaseURL.string());
    } catch (const std::exception& e) {
        Log::general().error("Name recognition unavailable, cannot load " +
                             knowledgeBaseURL.filename().string() + ": " + e.what());
    }
}

std::vector<std::string> NorviRenameKitRecognizer::requestList(const std::vector<std::string>& names) {
    std::vector<std::string> list;
    std::unordered_set<std::string> seen;
    for (const auto& name : names) {
        // Trimming serves only the blank test. "Door" and "Door " stay two entries, because
        // callers look results up by the exact name they passed.
        if (UnicodeText::trimmed(name).empty() || !seen.insert(name).second) continue;
        list.push_back(name);
    }
    return list;
}

std::unordered_map<std::string, NameRecognition>
NorviRenameKitRecognizer::recognitions(const std::vector<std::string>& list,
                                       const std::vector<norvi::rename::RenameResult>& results) {
    std::unordered_map<std::string, NameRecognition> out;
    // Stops at the shorter of the two lists, so a short answer leaves the remaining names
    // unrecognised.
    for (std::size_t i = 0; i < list.size() && i < results.size(); ++i) {
        const auto& r = results[i];
        // The limit is inclusive: a confidence of 0.5 is kept and 0.49 is dropped, while an answer
        // flagged uncertain is dropped whatever its confidence.
        if (r.isUncertain || r.confidence < minimumConfidence) continue;
        auto top = r.topCategory();
        if (!top) continue;
        // The category is lower-cased for the catalogue lookup, and an answer the catalogue does
        // not know counts as no recognition.
        auto subcategory = SubcategoryCatalog::subcategory(UnicodeText::lowerCased(*top));
        if (!subcategory) continue;
        out[list[i]] = NameRecognition{subcategory->category, subcategory->id, r.confidence};
    }
    return out;
}

asio::awaitable<std::unordered_map<std::string, NameRecognition>>
NorviRenameKitRecognizer::recognize(std::vector<std::string> names) {
    if (!classifier_) co_return std::unordered_map<std::string, NameRecognition>{};
    auto list = requestList(names);
    if (list.empty()) co_return std::unordered_map<std::string, NameRecognition>{};
    std::vector<std::string> asked; // a trailing locale code says nothing of the content
    // One entry per listed name, even when stripping makes two alike ("hello_bg" and "hello_de"
    // both ask "hello"). Removing repeats here would shift the positions the results are matched
    // by.
    for (const auto& name : list) asked.push_back(LocaleSuffix::stripped(name));
    // The task holds its own share of the classifier and owns the names, so it does not depend on
    // this object's lifetime while it runs on the pool.
    auto classify = [classifier = classifier_, asked = std::move(asked)] {
        return classifier->classifyBatch(asked, norvi::rename::ProcessingLevel::classify);
    };
    auto classifying = runOn(pool_, std::move(classify));
    auto results = co_await std::move(classifying);
    // Joined to `list`, not to the stripped names, so the keys are the names as passed in.
    auto out = recognitions(list, results);
    Log::general().info("Name recognition: " + std::to_string(out.size()) + "/" +
                        std::to_string(list.size()) + " names recognised");
    co_return out;
}

} // namespace kadro
