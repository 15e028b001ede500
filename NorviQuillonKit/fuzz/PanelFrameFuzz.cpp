// libFuzzer target: the panel socket's byte stream cut into frames, as either end reads it, and the
// bodies of the frames the kit itself decodes (hello, hello-ack, progress, error). The first byte sets
// how many bytes arrive per read (1-256); the rest is the stream. Only QuillonWireError may escape the
// wire's code; every byte appended is either in a frame handed out or still held; anything else, a
// crash or an out-of-bounds read is a finding. Seeds: frames the kit's test client writes.
#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"

#include "KadroShared/Testing/FuzzSeeds.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace quillon;
using kadro::testing::FuzzSeed;

void decodeBody(const PanelFrame& frame) {
    try {
        if (frame.opcode == PanelOpcode::hello) (void)PanelCodec::decode<PanelHello>(frame.payload);
        if (frame.opcode == PanelOpcode::helloAck) (void)PanelCodec::decode<PanelHelloAck>(frame.payload);
        if (frame.opcode == PanelOpcode::progress) (void)PanelCodec::decode<PanelProgress>(frame.payload);
        if (frame.opcode == PanelOpcode::error) (void)PanelCodec::decode<PanelErrorFrame>(frame.payload);
    } catch (const QuillonWireError&) {
    }
}

Bytes stream(std::uint8_t readSize, const std::vector<PanelFrame>& frames) {
    Bytes out{readSize};
    for (const auto& frame : frames) {
        const auto bytes = frame.encoded();
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

std::vector<FuzzSeed> seeds() {
    using testing::PanelTestClient;
    const auto hello = PanelTestClient::helloFrame(PanelTestClient::hello());
    const auto ack = PanelCodec::frame(PanelOpcode::helloAck, 1,
                                       PanelHelloAck{PanelTestClient::allCapabilities, "2.0.0 (1)"});
    const auto progress = PanelCodec::frame(PanelOpcode::progress, 7, PanelProgress{3, 10, {1, 2, 3}});
    const auto result = PanelCodec::frame(PanelOpcode::result, 7, kadro::Json{{"value", "done"}});
    const auto error = PanelCodec::errorFrame(9, "jobFailed", "the job stopped");
    return {
        {"hello", stream(255, {hello})},
        {"hello-bytewise", stream(0, {hello})},
        {"panel", stream(15, {hello, PanelFrame(PanelOpcode::ping, 2), PanelFrame(PanelOpcode::stateSubscribe, 3),
                              PanelFrame(PanelOpcode{0x03}, 7, {0xAA, 0xBB}), PanelFrame(PanelOpcode::cancel, 7)})},
        {"daemon", stream(63, {ack, progress, result, error, PanelFrame(PanelOpcode::pong, 2)})},
    };
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kadro::testing::FuzzSeeds::writeIfAsked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t readSize = std::size_t(data[0]) + 1;
    PanelFrameReassembler reassembler;
    std::size_t appended = 0, handedOut = 0;
    for (std::size_t at = 1; at < size; at += readSize) {
        const std::span<const std::uint8_t> read(data + at, std::min(readSize, size - at));
        try {
            for (const auto& frame : reassembler.append(read)) {
                handedOut += PanelFrame::headerLength + frame.payload.size();
                decodeBody(frame);
            }
        } catch (const QuillonWireError&) {
            return 0;
        }
        appended += read.size();
        if (handedOut + reassembler.bufferedByteCount() != appended) std::abort();
    }
    return 0;
}
