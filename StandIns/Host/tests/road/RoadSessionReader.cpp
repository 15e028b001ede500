#include "StandIns/Host/tests/road/RoadSessionReader.h"

#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>

#include <future>
#include <map>
#include <sstream>
#include <stdexcept>

namespace standin::testing {

namespace {

// The service's command numbers and its completed status, as they travel.
enum Command : std::uint64_t {
    getTrackList = 3,
    exportSessionInfoAsText = 30,
    registerConnection = 70,
    getColorPalette = 156
};
constexpr std::uint64_t completed = 3;
constexpr int paletteColumns = 23;

// The protocol-buffer wire form, written and read here so that this process holds no generated code
// of the service beside the panel's.
void varint(std::string& out, std::uint64_t value) {
    do {
        out.push_back(static_cast<char>((value & 0x7F) | (value > 0x7F ? 0x80 : 0)));
        value >>= 7;
    } while (value);
}
void numberField(std::string& out, int field, std::uint64_t value) {
    varint(out, std::uint64_t(field) << 3);
    varint(out, value);
}
void bytesField(std::string& out, int field, const std::string& value) {
    varint(out, (std::uint64_t(field) << 3) | 2);
    varint(out, value.size());
    out += value;
}

// The fields of one message: numbers of varint fields, texts of length-delimited ones.
struct Fields {
    std::map<int, std::uint64_t> numbers;
    std::map<int, std::string> texts;
};
std::uint64_t readVarint(const std::string& in, std::size_t& at) {
    std::uint64_t value = 0;
    for (int shift = 0; at < in.size() && shift < 64; shift += 7) {
        const auto byte = static_cast<unsigned char>(in[at++]);
        value |= std::uint64_t(byte & 0x7F) << shift;
        if (!(byte & 0x80)) return value;
    }
    throw std::runtime_error("a reply cut short");
}
Fields fieldsOf(const std::string& in) {
    Fields out;
    for (std::size_t at = 0; at < in.size();) {
        const auto key = readVarint(in, at);
        const int field = int(key >> 3);
        switch (key & 7) {
        case 0: out.numbers[field] = readVarint(in, at); break;
        case 1: at += 8; break;
        case 5: at += 4; break;
        case 2: {
            const auto size = readVarint(in, at);
            if (size > in.size() - at) throw std::runtime_error("a reply cut short");
            out.texts[field] = in.substr(at, size);
            at += size;
            break;
        }
        default: throw std::runtime_error("a reply of an unknown wire type");
        }
    }
    return out;
}

// The fields of a tab-separated row, trimmed.
std::vector<std::string> columnsOf(const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row);
    for (std::string column; std::getline(in, column, '\t');) {
        const auto from = column.find_first_not_of(' '), to = column.find_last_not_of(' ');
        out.push_back(from == std::string::npos ? std::string() : column.substr(from, to - from + 1));
    }
    return out;
}

} // namespace

struct RoadSessionReader::Channel {
    std::unique_ptr<grpc::GenericStub> stub;
};

RoadSessionReader::RoadSessionReader(std::uint16_t port) : channel_(std::make_unique<Channel>()) {
    channel_->stub = std::make_unique<grpc::GenericStub>(
        grpc::CreateChannel("127.0.0.1:" + std::to_string(port), grpc::InsecureChannelCredentials()));
    const auto registered =
        call(registerConnection, {{"company_name", "Road"}, {"application_name", "Road read-back"}});
    connection_ = registered.at("session_id").get<std::string>();
}

RoadSessionReader::~RoadSessionReader() = default;

nlohmann::json RoadSessionReader::call(int command, const nlohmann::json& body) {
    std::string header, request;
    bytesField(header, 1, "road-" + std::to_string(++sent_));
    numberField(header, 2, std::uint64_t(command));
    numberField(header, 3, 2025);
    bytesField(header, 4, connection_);
    numberField(header, 5, 10);
    bytesField(request, 1, header);
    bytesField(request, 2, body.dump());

    grpc::Slice slice(request);
    grpc::ByteBuffer sent(&slice, 1), received;
    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(30));
    std::promise<grpc::Status> done;
    channel_->stub->UnaryCall(&context, "/ptsl.PTSL/SendGrpcRequest", grpc::StubOptions(), &sent, &received,
                              [&done](grpc::Status status) { done.set_value(std::move(status)); });
    const auto status = done.get_future().get();
    const auto what = "command " + std::to_string(command);
    if (!status.ok()) throw std::runtime_error(what + ": " + status.error_message());
    grpc::Slice reply;
    if (!received.DumpToSingleSlice(&reply).ok()) throw std::runtime_error(what + ": an unreadable reply");
    const auto response = fieldsOf(std::string(reinterpret_cast<const char*>(reply.begin()), reply.size()));
    const auto replyHeader = fieldsOf(response.texts.count(1) ? response.texts.at(1) : std::string());
    const auto state = replyHeader.numbers.count(3) ? replyHeader.numbers.at(3) : 0;
    if (state != completed)
        throw std::runtime_error(what + " ended in status " + std::to_string(state) + ": " +
                                 (response.texts.count(3) ? response.texts.at(3) : ""));
    const auto bodyText = response.texts.count(2) ? response.texts.at(2) : std::string("{}");
    return nlohmann::json::parse(bodyText.empty() ? "{}" : bodyText);
}

nlohmann::json RoadSessionReader::listing(int command, const char* key, nlohmann::json body) {
    auto all = nlohmann::json::array();
    for (;;) {
        body["pagination_request"] = {{"limit", 0}, {"offset", all.size()}};
        const auto page = call(command, body);
        const auto& entries = page.value(key, nlohmann::json::array());
        for (const auto& entry : entries) all.push_back(entry);
        const auto total = page.value("pagination_response", nlohmann::json::object()).value("total", all.size());
        if (entries.empty() || all.size() >= total) return all;
    }
}

std::vector<ReadTrack> RoadSessionReader::tracks() {
    const auto palette = call(getColorPalette, {{"color_palette_target", "CPTarget_Tracks"}})
                             .at("color_list")
                             .get<std::vector<std::string>>();
    std::vector<ReadTrack> out;
    const auto filter = nlohmann::json::array({{{"filter", "TLFilter_All"}, {"is_inverted", false}}});
    for (const auto& entry : listing(getTrackList, "track_list", {{"track_filter_list", filter}})) {
        ReadTrack track{entry.at("name").get<std::string>(), entry.value("type", ""),
                        entry.value("parent_folder_name", ""), entry.value("format", ""), std::nullopt};
        if (const auto color = entry.value("color", ""); !color.empty())
            for (std::size_t i = 0; i < palette.size(); ++i)
                if (palette[i] == color) {
                    track.cell = std::pair{static_cast<int>(i / paletteColumns) + 1, static_cast<int>(i % paletteColumns) + 1};
                    break;
                }
        out.push_back(std::move(track));
    }
    return out;
}

std::vector<ReadClip> RoadSessionReader::clips() {
    std::vector<ReadClip> out;
    // The clip list names no track: the session-info text's track tables do, a row per clip channel
    // (the first channel's kept) and fades as events of their own (left out).
    const auto info = call(exportSessionInfoAsText, {{"include_track_edls", true},
                                                     {"track_list_type", "AllTracks"},
                                                     {"track_offset_options", "Samples"},
                                                     {"location_type", "TLType_Samples"},
                                                     {"text_as_file_format", "UTF8"},
                                                     {"output_type", "ESI_String"}});
    std::istringstream text(info.value("session_info", ""));
    std::string track;
    bool rows = false;
    for (std::string line; std::getline(text, line);) {
        if (line.starts_with("TRACK NAME:\t")) track = line.substr(12), rows = false;
        else if (line.starts_with("CHANNEL ")) rows = true;
        else if (line.empty()) rows = false;
        else if (rows) {
            const auto c = columnsOf(line);
            if (c.size() < 5 || c[0] != "1" || (c[2].starts_with("(") && c[2].ends_with(")"))) continue;
            const auto start = std::stoll(c[3]);
            out.push_back({track, c[2], start, std::stoll(c[4]) - start});
        }
    }
    return out;
}

} // namespace standin::testing
