#include "KadroApp/TrackShaping/TrackReorderPlan.h"

#include <algorithm>
#include <set>

namespace kadro {

namespace {

// The names of `names` that are in `among`, in the order of `names`.
std::vector<std::string> keepingOnly(const std::vector<std::string>& names,
                                     const std::vector<std::string>& among) {
    const std::set<std::string> allowed(among.begin(), among.end());
    std::vector<std::string> out;
    for (const auto& n : names)
        if (allowed.count(n)) out.push_back(n);
    return out;
}

std::ptrdiff_t indexIn(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) - names.begin();
}

} // namespace

std::vector<TrackReorderPlan::Container>
TrackReorderPlan::containers(const std::vector<SessionTrack>& sessionTracks,
                             const std::vector<std::string>& desired) {
    const std::set<std::string> wanted(desired.begin(), desired.end());
    std::vector<Container> out;
    for (const auto& [name, parent] : sessionTracks) {
        if (!wanted.count(name)) continue;
        auto it =
            std::find_if(out.begin(), out.end(), [&](const Container& c) { return c.folder == parent; });
        if (it == out.end()) it = out.insert(out.end(), Container{parent, {}, {}});
        it->current.push_back(name);
    }
    for (auto& c : out)
        c.desired = keepingOnly(desired, c.current);
    return out;
}

std::vector<std::string> TrackReorderPlan::longestCommonSubsequence(const std::vector<std::string>& a,
                                                                    const std::vector<std::string>& b) {
    if (a.empty() || b.empty()) return {};
    std::vector<std::vector<std::size_t>> L(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
            L[i][j] = a[i - 1] == b[j - 1] ? L[i - 1][j - 1] + 1 : std::max(L[i - 1][j], L[i][j - 1]);
    std::vector<std::string> out;
    for (std::size_t i = a.size(), j = b.size(); i > 0 && j > 0;) {
        if (a[i - 1] == b[j - 1]) {
            out.push_back(a[i - 1]);
            --i, --j;
        } else if (L[i][j - 1] >= L[i - 1][j]) {
            --j;
        } else {
            --i;
        }
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<TrackReorderPlan::Move> TrackReorderPlan::moves(const std::vector<std::string>& current,
                                                            const std::vector<std::string>& desired) {
    const auto wanted = keepingOnly(desired, current);
    const auto present = keepingOnly(current, desired);
    const auto kept = longestCommonSubsequence(present, wanted);
    const std::set<std::string> keep(kept.begin(), kept.end());
    std::vector<Move> out;
    std::string lastKept;
    for (std::size_t i = 0; i < wanted.size();) {
        if (keep.count(wanted[i])) {
            lastKept = wanted[i++];
            continue;
        }
        std::vector<std::string> run;
        while (i < wanted.size() && !keep.count(wanted[i]))
            run.push_back(wanted[i++]);
        const bool above = i < wanted.size();
        const auto landing = movesLanding(run, above ? wanted[i] : lastKept, above, present);
        out.insert(out.end(), landing.begin(), landing.end());
    }
    return out;
}

std::vector<TrackReorderPlan::Move> TrackReorderPlan::movesLanding(const std::vector<std::string>& run,
                                                                   const std::string& anchor, bool above,
                                                                   const std::vector<std::string>& present) {
    std::vector<Move> blocks;
    for (const auto& name : run) {
        if (blocks.empty() || indexIn(present, name) <= indexIn(present, blocks.back().group.back()))
            blocks.push_back(Move{{}, anchor, above});
        blocks.back().group.push_back(name);
    }
    if (!above) std::reverse(blocks.begin(), blocks.end());
    return blocks;
}

std::vector<std::string> TrackReorderPlan::applying(const std::vector<Move>& moves,
                                                    std::vector<std::string> order) {
    for (const auto& move : moves) {
        const std::set<std::string> group(move.group.begin(), move.group.end());
        if (group.contains(move.anchor) ||
            std::find(order.begin(), order.end(), move.anchor) == order.end())
            continue;
        std::vector<std::string> taken, rest;
        for (auto& n : order)
            (group.count(n) ? taken : rest).push_back(std::move(n));
        auto at = std::find(rest.begin(), rest.end(), move.anchor);
        rest.insert(move.moveAbove ? at : std::next(at), taken.begin(), taken.end());
        order = std::move(rest);
    }
    return order;
}

} // namespace kadro
