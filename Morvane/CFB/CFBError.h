#pragma once

namespace morvane {

// The container failures the reader raises.
enum class CFBFailure { notCFB, truncated, badHeader, corruptDirectory };

// Throws the library's parse error (morvane::AAFParseError) for a container failure.
[[noreturn]] void throwCFBFailure(CFBFailure failure);

} // namespace morvane
