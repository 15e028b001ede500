#pragma once

#include "NorviQuillonKit/Shim/Host/HostTask.h"
#include "NorviQuillonKit/Shim/Tasks/TaskFamily.h"
#include "NorviQuillonKit/Shim/Tasks/TaskResult.h"

#include <string>

namespace kadro::shim::QuillonTask {

// The result buffers the host receives.
namespace resultField {
inline constexpr uint32_t numFiles = 0x665F5F23;            // 'f__#'
inline constexpr uint32_t filePath = 0x66706174;            // 'fpat'
inline constexpr uint32_t transposeSemitones = 0x7473656D;  // 'tsem'
}  // namespace resultField

inline constexpr size_t kFileBound = 4096;

// Whether a completed result may go to the host for the family; results that are not completed are.
bool ValidateResult(const TaskResult& result, TaskFamily family, std::string& message);
// Adds a completed result's buffers to the task; the host's code of the first refused buffer, or 0.
HostResult WriteResult(HostTask& task, TaskFamily family, const TaskResult& result, std::string& message);

}  // namespace kadro::shim::QuillonTask
