#include "Kadro2PanelUI/Core/Services/Splitter/SplitterModel.h"

#include "KadroShared/Core/Async/MainExecutor.h"

namespace kadro {

namespace {

constexpr std::string_view splitterModelName = "SplitterModel";

} // namespace

void SplitterModel::setMode(SplitMode mode) {
    MainExecutor::require(splitterModelName);
    objectWillChange();
    mode_ = mode;
}

void SplitterModel::setOutputs(std::vector<SplitOutput> outputs) {
    MainExecutor::require(splitterModelName);
    objectWillChange();
    outputs_ = std::move(outputs);
}

void SplitterModel::setExpandedID(std::optional<Uuid> id) {
    MainExecutor::require(splitterModelName);
    objectWillChange();
    expandedID_ = id;
}

void SplitterModel::setMessage(std::optional<std::string> message) {
    MainExecutor::require(splitterModelName);
    objectWillChange();
    message_ = std::move(message);
}

void SplitterModel::setCounts(std::map<ClipCategory, SplitPlanning::Count> counts) {
    MainExecutor::require(splitterModelName);
    counts_ = std::move(counts);
}

void SplitterModel::setBaseName(std::string name) {
    MainExecutor::require(splitterModelName);
    baseName_ = std::move(name);
}

void SplitterModel::setCurrentSessionAvailable(bool available) {
    MainExecutor::require(splitterModelName);
    currentSessionAvailable_ = available;
}

void SplitterModel::setImportsTemplateTracks(bool imports) {
    MainExecutor::require(splitterModelName);
    importsTemplateTracks_ = imports;
}

} // namespace kadro
