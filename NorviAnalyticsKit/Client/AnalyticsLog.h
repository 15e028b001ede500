#pragma once
#include "KadroShared/Core/Utils/LogChannel.h"

namespace norvi::analytics {

// The library's own log channel, category "analytics". Event bodies are never written to it.
const kadro::LogChannel& analyticsLog();

} // namespace norvi::analytics
