#pragma once
#include "NorviRenameKit/Internal/KnowledgeBase.h"
#include "NorviRenameKit/ModelGuess.h"
#include "NorviRenameKit/Models/ProcessingLevel.h"
#include "NorviRenameKit/Pipeline/Pipeline.h"
#include "NorviRenameKit/RenameResult.h"
#include "NorviRenameKit/ResolutionContext.h"
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace norvi::rename {

// Recognises track and clip names. Never changes after construction; any number of threads may
// call classify and classifyBatch at once.
class NorviClassifier {
public:
    // May be called from several threads at the same time.
    using ModelResolver = std::function<std::optional<ModelGuess>(const ResolutionContext&)>;

    // Batches of this many distinct names or more are classified in parallel.
    static constexpr std::size_t parallelThreshold = 64;

    NorviClassifier(KnowledgeBase knowledgeBase, ModelResolver modelResolver = {});
    // Over the library's own "knowledge_base.json"; throws NorviRenameError::resourceNotFound
    // without it, and passes on read and decoding errors.
    explicit NorviClassifier(ModelResolver modelResolver = {});

    const KnowledgeBase& knowledgeBase() const { return knowledgeBase_; }
    const ModelResolver& modelResolver() const { return modelResolver_; }

    RenameResult classify(const std::string& name, ProcessingLevel level) const;
    // One result per name, in the order of the names, equal to classifying them one by one; each
    // distinct name is classified once. Passes on the first error a classification throws.
    std::vector<RenameResult> classifyBatch(const std::vector<std::string>& names, ProcessingLevel level) const;

private:
    void applyModelFallback(const Pipeline::Output& output, RenameResult& result) const;
    static std::vector<InstrumentMatch> matchesOf(const Pipeline::Output& output);

    KnowledgeBase knowledgeBase_;
    Pipeline pipeline_;
    ModelResolver modelResolver_;
};

} // namespace norvi::rename
