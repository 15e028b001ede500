#pragma once
// One step of an import job. A step holds only its configuration and signals failure by throwing;
// its failure policy decides what the failure does to the job.
#include "KadroApp/Pipeline/ImportFailurePolicy.h"
#include "KadroApp/Pipeline/ImportRow.h"

#include <asio/awaitable.hpp>

#include <string>

namespace kadro {

class ImportRunContext;

class ProToolsImportStep {
public:
    virtual ~ProToolsImportStep() = default;

    // Short upper-camel-case identifier for log lines; never shown as a title.
    virtual std::string name() const = 0;
    virtual ImportRow row() const = 0;
    virtual ImportFailurePolicy failurePolicy() const = 0;
    // Acts on Pro Tools through `context.session` and shares state through `context`.
    virtual asio::awaitable<void> run(ImportRunContext& context) = 0;
};

} // namespace kadro
