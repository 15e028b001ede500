#pragma once
// The track names of one multi-AAF job: the names the host would give its numbered copies, seeded with
// the names that must stay free and shared by the plans of every entry.
#include "KadroShared/Core/Utils/NumberedCopyNames.h"

namespace kadro {

using MultiAAFNamePool = NumberedCopyNames;

} // namespace kadro
