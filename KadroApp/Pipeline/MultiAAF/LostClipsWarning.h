#pragma once
// The user warning for clips that a failed move between two tracks left on neither of them.
#include <exception>
#include <string>

namespace kadro {

class ImportRunContext;

class LostClipsWarning {
public:
    // Warns when `failure` is a ClipTransferError naming lost or unconfirmed clips; true when it did.
    static bool record(ImportRunContext& context, std::exception_ptr failure, const std::string& from,
                       const std::string& to);
};

} // namespace kadro
