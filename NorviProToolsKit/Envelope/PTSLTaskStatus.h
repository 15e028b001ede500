#pragma once
#include "KadroShared/Core/Coding/EnumTexts.h"

#include <cstdint>
#include <optional>

namespace norvi::protools {

// The status of a scripting task; the stored text is what log lines print.
enum class PTSLTaskStatus {
    queued,
    pending,
    inProgress,
    completed,
    failed,
    waitingForUserInput,
    completedWithBadResponse,
    failedWithBadErrorResponse,
};

// True for failed, completedWithBadResponse and failedWithBadErrorResponse.
bool isFailure(PTSLTaskStatus status);
// The status of a wire number 0...7; none for any other number.
std::optional<PTSLTaskStatus> taskStatusOfWireNumber(std::int32_t number);

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLTaskStatus> {
    using S = norvi::protools::PTSLTaskStatus;
    static constexpr auto table = kadro::textTable<S>({
        {S::queued, "queued"},
        {S::pending, "pending"},
        {S::inProgress, "inProgress"},
        {S::completed, "completed"},
        {S::failed, "failed"},
        {S::waitingForUserInput, "waitingForUserInput"},
        {S::completedWithBadResponse, "completedWithBadResponse"},
        {S::failedWithBadErrorResponse, "failedWithBadErrorResponse"},
    });
};
