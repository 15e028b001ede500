#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <filesystem>

namespace kadro {

enum class HelperProcessFailure {
    // The executable is missing, not executable by this user, or refused by the system at launch.
    notLaunchable,
};

// Why a child process could not be run; the payload is the executable, or "/" when the runner has
// none. Its text is the case's name only: the caller words it.
class HelperProcessError : public CodedError<HelperProcessFailure, std::filesystem::path> {
public:
    static HelperProcessError notLaunchable(std::filesystem::path url) {
        return HelperProcessError(Case::notLaunchable, std::move(url), "HelperProcessError.notLaunchable");
    }

    const std::filesystem::path& url() const noexcept { return payload(); }

private:
    using CodedError::CodedError;
};

} // namespace kadro
