#pragma once
// Test-only: the session read back from the workstation stand-in over its scripting service, as a
// scripting client of its own reads it (the product's client plays no part; the messages are written and
// read by hand, as the panel's library in this process holds the generated ones): the tracks in session
// order with their palette cells, and each clip's track, start and length in samples.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace standin::testing {

struct ReadTrack {
    std::string name;
    std::string type;
    std::string parent;
    std::string format; // "TFormat_Mono", "TFormat_Stereo", ...
    // The 1-based row and column of the track's colour in the palette; none without a colour, or for a
    // colour that is not in the palette.
    std::optional<std::pair<int, int>> cell;
};

struct ReadClip {
    std::string track;
    std::string name;
    std::int64_t start = 0;
    std::int64_t length = 0;
};

class RoadSessionReader {
public:
    // Registers a connection with the service on 127.0.0.1:`port`; throws when it cannot.
    explicit RoadSessionReader(std::uint16_t port);
    ~RoadSessionReader();
    RoadSessionReader(const RoadSessionReader&) = delete;
    RoadSessionReader& operator=(const RoadSessionReader&) = delete;

    std::vector<ReadTrack> tracks();
    std::vector<ReadClip> clips();

private:
    struct Channel;
    // The completed reply's body; throws with the service's error text otherwise.
    nlohmann::json call(int command, const nlohmann::json& body);
    // Every entry of a paged listing under `key`.
    nlohmann::json listing(int command, const char* key, nlohmann::json body);

    std::unique_ptr<Channel> channel_;
    std::string connection_;
    int sent_ = 0;
};

} // namespace standin::testing
