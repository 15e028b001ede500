#pragma once
// A step whose name, row and failure policy are set by the step list that builds it.
#include "KadroApp/Pipeline/ProToolsImportStep.h"

#include <string>
#include <utility>

namespace kadro {

class ConfiguredStep : public ProToolsImportStep {
public:
    ConfiguredStep(std::string name, ImportRow row, ImportFailurePolicy failurePolicy)
        : name_(std::move(name)), row_(row), failurePolicy_(failurePolicy) {}

    std::string name() const override { return name_; }
    ImportRow row() const override { return row_; }
    ImportFailurePolicy failurePolicy() const override { return failurePolicy_; }

private:
    std::string name_;
    ImportRow row_;
    ImportFailurePolicy failurePolicy_;
};

} // namespace kadro
