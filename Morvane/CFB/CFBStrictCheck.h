#pragma once
#include "Morvane/CFB/CFBFile.h"
#include <string>
#include <vector>

namespace morvane {

// The strict reading of an opened compound file: what a strict reader refuses and CFBFile reads
// leniently. Every chain ends in end-of-chain and is exactly as long as its stream needs; no sector
// or mini sector is in two chains, every one a chain holds is marked used and every one marked used
// is in a chain; the header's counts match the tables; directory links name entries that exist, and
// no entry is linked from two places.
class CFBStrictCheck {
public:
    // Each problem found, in words for a log or a test; empty for a well-formed file.
    static std::vector<std::string> problems(const CFBFile& file);
    // Throws morvane::AAFParseError::corruptDirectory when there is any problem.
    static void require(const CFBFile& file);
    // The same for the problems that change what a reader reads: every one but sectors and mini
    // sectors marked used in no chain. Builds no words.
    static void requireWhole(const CFBFile& file);
};

} // namespace morvane
