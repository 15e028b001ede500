#pragma once

#include "NorviQuillonKit/Quillon/QuillonABI.h"
#include "NorviQuillonKit/Shim/Tasks/TaskResult.h"

namespace kadro::shim::QuillonTask {

// The one sink table handlers answer through; every call is safe with a token no longer live.
extern const QuillonTaskSinkV1 kSink;

// A handler's completion in the plug-in's form; every refusal is a failure of code 6.
TaskResult ConvertCompletion(const QuillonTaskCompletionV1* completion);

}  // namespace kadro::shim::QuillonTask
