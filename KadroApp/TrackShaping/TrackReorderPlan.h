#pragma once
// A short list of group moves that brings tracks into a wanted order, folder by folder: the longest
// run already in the wanted relative order stays, the others move next to a track that stays.
// Pure functions of their arguments; tracks are identified by name.
#include <string>
#include <utility>
#include <vector>

namespace kadro {

struct TrackReorderPlan {
    // The tracks of one folder (empty: the top level) that take part.
    struct Container {
        std::string folder;
        std::vector<std::string> current; // session order
        std::vector<std::string> desired; // wanted order
        bool operator==(const Container&) const = default;
    };
    // One gesture: `group` lands directly above (else below) `anchor`.
    struct Move {
        std::vector<std::string> group;
        std::string anchor;
        bool moveAbove = true;
        bool operator==(const Move&) const = default;
    };
    // (name, parent) in session order.
    using SessionTrack = std::pair<std::string, std::string>;

    // One container per folder holding a wanted name, in the order each folder first shows one.
    static std::vector<Container> containers(const std::vector<SessionTrack>& sessionTracks,
                                             const std::vector<std::string>& desired);
    // The moves that turn `current` into `desired`, both reduced to the names they share.
    static std::vector<Move> moves(const std::vector<std::string>& current,
                                   const std::vector<std::string>& desired);
    // `order` after the moves, in turn; a move whose anchor is not there (or in its group) changes nothing.
    static std::vector<std::string> applying(const std::vector<Move>& moves, std::vector<std::string> order);

private:
    static std::vector<std::string> longestCommonSubsequence(const std::vector<std::string>& a,
                                                             const std::vector<std::string>& b);
    static std::vector<Move> movesLanding(const std::vector<std::string>& run, const std::string& anchor,
                                          bool above, const std::vector<std::string>& present);
};

} // namespace kadro
