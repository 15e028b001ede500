// The session record of a made-up session of --clips=N clips (8000 unless told) on its way over the
// panel socket: its reply's binary property list encoded through the record's JSON coding, written
// straight from the record as the daemon writes it, decoded back through JSON, and read straight into
// the record as the panel reads it, each beside reading the record in process, so the reply's share
// of the daemon's read-session command shows.
#include "KadroShared/Core/Coding/BinaryPropertyListRecordReader.h"
#include "KadroShared/Core/Coding/BinaryPropertyListRecordWriter.h"
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/LargeSessions.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

struct Session {
    kadro::testing::ScratchFolder folder;
    std::filesystem::path aaf;
    morvane::AAFSessionPayload payload;
    std::vector<std::uint8_t> body;
    std::vector<std::uint8_t> reply; // in its envelope
};

std::unique_ptr<Session> session;

std::filesystem::path madeUp(std::int64_t clips, const std::filesystem::path& folder) {
    const auto scenario = morvane::fixtures::LargeSessions::clips(clips);
    return morvane::fixtures::FixtureWriter::write(scenario, folder / scenario.name).aaf;
}

void ReadRecord(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(morvane::NativeAAFValidator().session(session->aaf));
}

void EncodeReply(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(kadro::plist::toBinary(kadro::encode(session->payload)));
    state.counters["reply_bytes"] = static_cast<double>(session->body.size());
}

// As the daemon writes it: the record straight into the property list.
void WriteReply(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kadro::plist::BinaryPropertyListRecordWriter::write(session->payload, "value"));
}

void DecodeReply(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            kadro::decode<morvane::AAFSessionPayload>(kadro::plist::fromData(session->body)));
}

// As the panel reads it: the reply straight into the record.
void ReadReply(benchmark::State& state) {
    const auto& reply = session->reply;
    for (auto _ : state)
        benchmark::DoNotOptimize(kadro::plist::BinaryPropertyListRecordReader::read<morvane::AAFSessionPayload>(
            reply.data(), reply.size(), "value"));
}

} // namespace

int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    const auto clips = kadro::bench::takeSize(argc, argv, "clips", 8000);
    session = std::make_unique<Session>();
    session->aaf = madeUp(clips, session->folder.path());
    session->payload = morvane::NativeAAFValidator().session(session->aaf);
    session->body = kadro::plist::toBinary(kadro::encode(session->payload));
    session->reply = kadro::plist::BinaryPropertyListRecordWriter::write(session->payload, "value");
    benchmark::RegisterBenchmark("ReadRecord", ReadRecord)->Unit(benchmark::kMillisecond)->MinTime(2);
    benchmark::RegisterBenchmark("EncodeReply", EncodeReply)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WriteReply", WriteReply)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DecodeReply", DecodeReply)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReadReply", ReadReply)->Unit(benchmark::kMillisecond);
    const auto code = kadro::bench::runWithRatios(
        argc, argv,
        {Ratio::described("session reply encoded through JSON", "EncodeReply", "ReadRecord",
                          "reading the record in process"),
         Ratio::described("session reply written straight from the record", "WriteReply", "ReadRecord",
                          "reading the record in process"),
         Ratio::described("session reply decoded through JSON", "DecodeReply", "ReadRecord",
                          "reading the record in process"),
         Ratio::described("session reply read straight into the record", "ReadReply", "ReadRecord",
                          "reading the record in process")});
    session.reset();
    return code;
}
