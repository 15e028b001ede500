#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace kadro {

enum class PanelServiceFailureKind { failed };

// A failure of the panel's own making that carries only its message.
class PanelServiceFailure : public CodedError<PanelServiceFailureKind> {
public:
    explicit PanelServiceFailure(const std::string& message) : CodedError(Case::failed, message) {}

    std::string message() const { return what(); }
};

} // namespace kadro
