#pragma once
// Track names in use, and the first free numbered name for a stem ("SFX 3"): a name is free when
// neither it nor its "_L" and "_R" forms is in use, in any letter case (the session's names are unique
// without regard to case). Names are only ever added, so the search for a
// stem resumes where the last one for that stem stopped and a run of n names costs O(n log n).
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

namespace kadro {

class FreeLaneNames {
public:
    explicit FreeLaneNames(const std::set<std::string>& inUse);

    bool isFree(const std::string& base) const;
    // "stem N" for the first N, from `first` on, that is free; does not take it.
    std::string numbered(const std::string& stem, std::int64_t first);
    void take(const std::string& name);

private:
    std::set<std::string> inUse_; // lower-cased
    std::unordered_map<std::string, std::int64_t> resumeAt_;
};

} // namespace kadro
