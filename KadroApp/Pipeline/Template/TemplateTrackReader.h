#pragma once
// The operations with which a template session's tracks are read: open a session, wait until Pro Tools
// is ready, materialise a template into a cached session.
#include "KadroApp/Pipeline/Template/TemplateMaterializer.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include "KadroShared/Core/Utils/CodedError.h"

#include <asio/awaitable.hpp>

#include <filesystem>
#include <functional>
#include <string>

namespace kadro {

enum class TemplateTrackReadFailure { sessionNotRestored };

struct TemplateTrackReader {
    // The user's session of the payload's name could not be reopened after the template was read.
    class Failure : public CodedError<TemplateTrackReadFailure, std::string> {
    public:
        static Failure sessionNotRestored(const std::string& name) {
            return Failure(Case::sessionNotRestored, name,
                           "Your session " + name + " could not be reopened. Open it in Pro Tools.");
        }
        const std::string& name() const { return payload(); }

    private:
        using CodedError::CodedError;
    };

    ProToolsSessionControlling* session = nullptr;
    std::function<asio::awaitable<void>(std::filesystem::path)> open;
    std::function<asio::awaitable<void>()> ensureReady;
    std::function<asio::awaitable<TemplateMaterializer::Result>(std::string)> materialize;
};

} // namespace kadro
