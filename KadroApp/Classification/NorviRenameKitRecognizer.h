#pragma once
// Name recognition through the track-name recognition kit: only answers that name a catalogue
// subcategory with a confidence of at least 0.5 count. Names go to the kit without a trailing locale
// code. Without its knowledge base it recognises nothing.
#include "KadroApp/Classification/NameRecognizing.h"
#include "KadroShared/Core/Async/Executor.h"
#include "NorviRenameKit/NorviClassifier.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kadro {

class NorviRenameKitRecognizer : public NameRecognizing {
public:
    static constexpr double minimumConfidence = 0.5;

    // Logs one error line when the file cannot be read or is no knowledge base. Recognition runs on `pool`.
    explicit NorviRenameKitRecognizer(const std::filesystem::path& knowledgeBaseURL);
    NorviRenameKitRecognizer(const std::filesystem::path& knowledgeBaseURL, Executor pool);

    asio::awaitable<std::unordered_map<std::string, NameRecognition>>
    recognize(std::vector<std::string> names) override;

    bool isAvailable() const { return classifier_ != nullptr; }

    // Distinct names that are not blank, in first-seen order, untrimmed.
    static std::vector<std::string> requestList(const std::vector<std::string>& names);
    // The recognitions the kit's results give for `list`, position by position.
    static std::unordered_map<std::string, NameRecognition>
    recognitions(const std::vector<std::string>& list,
                 const std::vector<norvi::rename::RenameResult>& results);

private:
    std::shared_ptr<const norvi::rename::NorviClassifier> classifier_;
    Executor pool_;
};

} // namespace kadro
