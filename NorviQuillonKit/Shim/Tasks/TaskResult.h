#pragma once
#include "NorviQuillonKit/Quillon/QuillonABI.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kadro::shim::QuillonTask {

// Why a task failed; the agent makes unsupportedTask and internalFailure, a handler's pass through.
using FailureCode = quillon::TaskFailureCode;

// The plug-in's own form of a handler's answer.
struct TaskResult {
    enum class Kind { completed, failed, cancelled };

    Kind kind = Kind::failed;
    std::vector<std::string> files;
    bool hasSemitones = false;
    std::vector<float> semitones;
    uint32_t failureCode = 0;
    std::string failureMessage;  // bounded

    static TaskResult failure(uint32_t code, std::string message);
    static TaskResult failure(FailureCode code, std::string message) {
        return failure(static_cast<uint32_t>(code), std::move(message));
    }
};

extern const TaskResult kCancelled;
extern const TaskResult kAdmittedTaskThrew;

}  // namespace kadro::shim::QuillonTask
