/*
 * Turns a failed clip transfer into one user warning that lists both the lost and the unconfirmed
 * clips, and leaves other failures to the caller.
 */
#include "KadroApp/Pipeline/MultiAAF/LostClipsWarning.h"

#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"
#include "KadroApp/Pipeline/ImportRunContext.h"

#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

// Rethrowing is how the stored exception's type is found, so `failure` must not be null. Other
// exception types are swallowed here and give false, as does a transfer error that names no clips.
bool LostClipsWarning::record(ImportRunContext& context, std::exception_ptr failure, const std::string& from,
                              const std::string& to) {
    std::vector<TransferredClip> missing;
    try {
        std::rethrow_exception(failure);
    } catch (const ClipTransferError& e) {
        missing = e.lost();
        missing.insert(missing.end(), e.unconfirmed().begin(), e.unconfirmed().end());
    } catch (...) {
    }
    if (missing.empty()) return false;
    std::vector<IssueItem> items;
    for (const auto& c : missing)
        items.push_back(IssueItem{c.track, c.name, std::nullopt});
    context.warn("Clips moving from " + Log::quoted(from) + " onto " + Log::quoted(to) +
                     " are on neither track: " + ClipTransferResult::describe(missing),
                 std::move(items));
    return true;
}

} // namespace kadro
