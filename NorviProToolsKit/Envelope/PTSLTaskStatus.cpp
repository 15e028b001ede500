/*
 * Classifies task statuses and converts wire numbers by position in the enum, so reordering its
 * cases changes what the numbers mean.
 */
#include "NorviProToolsKit/Envelope/PTSLTaskStatus.h"

namespace norvi::protools {

bool isFailure(PTSLTaskStatus status) {
    return status == PTSLTaskStatus::failed || status == PTSLTaskStatus::completedWithBadResponse ||
           status == PTSLTaskStatus::failedWithBadErrorResponse;
}

std::optional<PTSLTaskStatus> taskStatusOfWireNumber(std::int32_t number) {
    // The cases are declared in wire order.
    const auto cases = kadro::allCases<PTSLTaskStatus>();
    // Checked before indexing: 3 gives completed, -1 and 8 give none.
    if (number < 0 || number >= static_cast<std::int32_t>(cases.size())) return std::nullopt;
    return cases[static_cast<std::size_t>(number)];
}

} // namespace norvi::protools
