// The drop tasks' argument readers and parsers, the edit mode, the text rules and the result checks,
// over tasks built by the stand-in host.
#include "NorviQuillonKit/Shim/Tasks/DropRequestParsers.h"
#include "NorviQuillonKit/Shim/Tasks/TaskArguments.h"
#include "NorviQuillonKit/Shim/Tasks/TaskFamily.h"
#include "NorviQuillonKit/Shim/Tasks/TaskResultWriter.h"
#include "NorviQuillonKit/Shim/Tasks/TaskText.h"
#include "StandIns/Host/StandInDropTask.h"

#include "FamilyCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace kadro::shim;
using namespace kadro::shim::QuillonTask;
using namespace kadro::shim::testing;
using standin::StandInDropTask;
using standin::StandInTask;
using standin::StandInTaskRecord;

namespace {

std::unique_ptr<StandInTask> dropTask(uint32_t family) {
    return StandInDropTask::make(family, 1, "clip", std::make_shared<StandInTaskRecord>());
}

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

template <class T>
std::vector<uint8_t> valuesOf(std::initializer_list<T> values) {
    std::vector<uint8_t> out(values.size() * sizeof(T));
    std::memcpy(out.data(), std::data(values), out.size());
    return out;
}

// A buffer whose every answer is scripted.
class ScriptedBuffer : public HostDataBuffer {
public:
    uint32_t type = 0;
    int32_t size = 0;
    const void* data = nullptr;
    bool typeFails = false, sizeFails = false, dataFails = false;
    mutable bool dataRead = false;
    HostResult Type(uint32_t* t) const override {
        *t = type;
        return typeFails ? -1 : 0;
    }
    HostResult Size(int32_t* s) const override {
        *s = size;
        return sizeFails ? -1 : 0;
    }
    HostResult Data(const void** d) const override {
        dataRead = true;
        *d = data;
        return dataFails ? -1 : 0;
    }
};

}  // namespace

TEST(DropToTrack, ArgumentsAsATable) {
    struct Case {
        const char* name;
        std::function<void(StandInTask&)> change;
        std::string message;  // empty: accepted
    };
    const Case cases[] = {
        {"as sent", [](StandInTask&) {}, ""},
        {"no tracks", [](StandInTask& t) { t.value(argument::numTracks, int32_t{0}); },
         "num_tracks is 0; a drop to track with no track is not a drop"},
        {"4097 tracks", [](StandInTask& t) { t.value(argument::numTracks, int32_t{4097}); },
         "num_tracks is 4097, past this build's bound"},
        {"num_tracks of 8 bytes", [](StandInTask& t) { t.value(argument::numTracks, int64_t{2}); },
         "argument 't__#' is 8 bytes, expected 4"},
        {"an empty entry", [](StandInTask& t) { t.argument(argument::trackIDs, bytes(std::string("a\0\0b\0", 5))); },
         "argument 't_id' entry 1 is empty"},
        {"three entries", [](StandInTask& t) { t.argument(argument::trackIDs, bytes(std::string("a\0b\0c\0", 6))); },
         "argument 't_id' holds more than 2 strings"},
        {"one entry", [](StandInTask& t) { t.argument(argument::trackIDs, bytes(std::string("a\0", 2))); },
         "argument 't_id' holds 1 strings for 2 tracks"},
        {"no final NUL", [](StandInTask& t) { t.argument(argument::trackIDs, bytes(std::string("a\0b", 3))); },
         "argument 't_id' is not NUL-terminated"},
        {"entry not UTF-8", [](StandInTask& t) { t.argument(argument::trackIDs, bytes(std::string("a\0\xC3\0", 4))); },
         "argument 't_id' entry 1 is not valid UTF-8"},
        {"stem formats of 7 bytes", [](StandInTask& t) { t.argument(argument::stemFormats, std::vector<uint8_t>(7)); },
         "argument 't_sf' is 7 bytes, expected 8"},
        {"no channel", [](StandInTask& t) { t.argument(argument::stemFormats, valuesOf<uint32_t>({1, 0x00010000})); },
         "argument 't_sf' entry 1 is not a stem format"},
        {"513 channels", [](StandInTask& t) { t.argument(argument::stemFormats, valuesOf<uint32_t>({513, 1})); },
         "argument 't_sf' entry 0 is not a stem format"},
        {"format index too high",
         [](StandInTask& t) { t.argument(argument::stemFormats, valuesOf<uint32_t>({1, 0x04000002})); },
         "argument 't_sf' entry 1 is not a stem format"},
        {"base 5", [](StandInTask& t) { t.value(argument::hostEditMode, uint32_t{5}); },
         "host_edit_mode names base 0x5, which this build does not implement"},
        {"no position", [](StandInTask& t) { t.argument(argument::timeSamples, std::vector<uint8_t>(4)); },
         "argument 'samp' is 4 bytes, expected 8"},
        {"drag data only a NUL", [](StandInTask& t) { t.argument(argument::dragData, std::vector<uint8_t>{0}); },
         "argument 'tdat' is empty"},
        {"embedded NUL", [](StandInTask& t) { t.argument(argument::dragData, bytes(std::string("a\0b\0", 4))); },
         "argument 'tdat' contains an embedded NUL"},
        {"drag data not UTF-8", [](StandInTask& t) { t.argument(argument::dragData, bytes(std::string("\xFF\0", 2))); },
         "argument 'tdat' is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = dropTask(kTrack);
        c.change(*task);
        const auto parsed = ParseDropToTrack(*task);
        EXPECT_EQ(parsed.ok, c.message.empty());
        EXPECT_EQ(parsed.message, c.message);
    }
    const auto parsed = ParseDropToTrack(*dropTask(kTrack));
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.request.tracks, (std::vector<TrackTarget>{{"Dialog 1", 1}, {"Music 1", 0x00010002}}));
    EXPECT_EQ(parsed.request.hostEditMode.base, 1);
    EXPECT_EQ(parsed.request.timeSamples, 48000);
    EXPECT_EQ(parsed.request.dragData, "clip");

    auto most = dropTask(kTrack);
    std::string ids;
    for (int i = 0; i < 4096; ++i) ids += "t" + std::to_string(i) + '\0';
    most->value(argument::numTracks, int32_t{4096}).argument(argument::trackIDs, bytes(ids));
    most->argument(argument::stemFormats, [] {
        std::vector<uint8_t> formats(4 * 4096);
        for (size_t i = 0; i < formats.size(); i += 4) formats[i] = 2;
        return formats;
    }());
    EXPECT_EQ(ParseDropToTrack(*most).request.tracks.size(), 4096u);
}

TEST(DropTasks, TheOtherFamiliesAsATable) {
    struct Case {
        const char* name;
        uint32_t family;
        std::function<void(StandInTask&)> change;
        std::string message;
    };
    const Case cases[] = {
        {"timeline", kTimeline, [](StandInTask&) {}, ""},
        {"timeline without position", kTimeline,
         [](StandInTask& t) { t.argument(argument::dragData, std::vector<uint8_t>{'a', 0}); }, ""},
        {"host", kHost, [](StandInTask&) {}, ""},
        {"host modifier bits kept", kHost, [](StandInTask& t) { t.value(argument::hostEditMode, uint32_t{0xFFF80004}); }, ""},
        {"file", kFile, [](StandInTask&) {}, ""},
        {"file without directory", kFile, [](StandInTask& t) { t.argument(argument::directory, nullptr); }, ""},
        {"file relative directory", kFile, [](StandInTask& t) { t.text(argument::directory, "tmp/x"); },
         "file_directory is not an absolute path"},
        {"file empty directory", kFile, [](StandInTask& t) { t.argument(argument::directory, std::vector<uint8_t>{0}); },
         "argument 'fpat' is empty"},
        {"host without drag data", kHost, [](StandInTask& t) { t.argument(argument::dragData, nullptr); },
         "argument 'tdat' is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = dropTask(c.family);
        c.change(*task);
        std::string message;
        bool ok = false;
        if (c.family == kTimeline) ok = ParseDropToTimeline(*task).ok, message = ParseDropToTimeline(*task).message;
        if (c.family == kHost) ok = ParseDropToHost(*task).ok, message = ParseDropToHost(*task).message;
        if (c.family == kFile) ok = ParseDropToFile(*task).ok, message = ParseDropToFile(*task).message;
        EXPECT_EQ(ok, c.message.empty());
        EXPECT_EQ(message, c.message);
    }
    auto host = dropTask(kHost);
    host->value(argument::hostEditMode, uint32_t{0xFFF80004});
    EXPECT_EQ(ParseDropToHost(*host).request.hostEditMode.RawValue(), 0xFFF80004u);
    auto file = dropTask(kFile);
    file->argument(argument::directory, nullptr);
    EXPECT_EQ(ParseDropToFile(*file).request.directory, std::nullopt);
    EXPECT_EQ(ParseDropToFile(*dropTask(kFile)).request.directory, "/tmp");
}

TEST(ReadArgument, GenericChecksAsATable) {
    static const uint8_t some[4] = {1, 2, 3, 4};
    struct Case {
        const char* name;
        std::function<void(ScriptedBuffer&)> script;
        std::string message;
    };
    const Case cases[] = {
        {"type unreadable", [](ScriptedBuffer& b) { b.typeFails = true; }, "argument 'samp' would not report its type"},
        {"other type", [](ScriptedBuffer& b) { b.type = 0x01020304; },
         "argument 'samp' arrived declaring type '\?\?\?\?'"},
        {"size unreadable", [](ScriptedBuffer& b) { b.sizeFails = true; }, "argument 'samp' would not report its size"},
        {"negative size", [](ScriptedBuffer& b) { b.size = -1; }, "argument 'samp' declares a negative size"},
        {"past the bound", [](ScriptedBuffer& b) { b.size = 1048577; },
         "argument 'samp' declares 1048577 bytes, past this build's bound"},
        {"data unreadable", [](ScriptedBuffer& b) { b.dataFails = true; }, "argument 'samp' would not report its data"},
        {"no data", [](ScriptedBuffer& b) { b.data = nullptr; }, "argument 'samp' declares 4 bytes but has no data"},
        {"read", [](ScriptedBuffer&) {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto buffer = std::make_unique<ScriptedBuffer>();
        buffer->type = argument::timeSamples;
        buffer->size = 4;
        buffer->data = some;
        c.script(*buffer);
        const ScriptedBuffer* seen = buffer.get();
        StandInTask task(kTimeline, 1, std::make_shared<StandInTaskRecord>());
        task.argument(argument::timeSamples, std::move(buffer));
        RawArgument raw;
        std::string message;
        EXPECT_EQ(ReadArgument(task, argument::timeSamples, Presence::required, 0, raw, message), c.message.empty());
        EXPECT_EQ(message, c.message);
        if (std::string(c.name) == "past the bound") {
            EXPECT_FALSE(seen->dataRead);
        }
        if (c.message.empty()) {
            EXPECT_EQ(raw.bytes, std::vector<uint8_t>(some, some + 4));
        }
    }
    StandInTask empty(kTimeline, 1, std::make_shared<StandInTaskRecord>());
    RawArgument raw;
    std::string message;
    EXPECT_TRUE(ReadArgument(empty, 0x0141FF7F, Presence::optional, 0, raw, message));
    EXPECT_FALSE(raw.present);
    EXPECT_FALSE(ReadArgument(empty, 0x0141FF7F, Presence::required, 0, raw, message));
    EXPECT_EQ(message, "argument '?A\?\?' is missing");
}

TEST(HostEditMode, DecodingAsATable) {
    struct Case {
        uint32_t raw;
        UnknownModifierPolicy policy;
        bool ok;
        HostEditMode mode;
        std::string message;
    };
    const Case cases[] = {
        {0x00000004, UnknownModifierPolicy::preserve, true, {4, false, false, false, 0}, ""},
        {0x00070002, UnknownModifierPolicy::reject, true, {2, true, true, true, 0}, ""},
        {0xFFF80004, UnknownModifierPolicy::preserve, true, {4, false, false, false, 0xFFF8}, ""},
        {0x00080004, UnknownModifierPolicy::reject, false, {},
         "host_edit_mode carries modifier bits this build does not implement"},
        {0x0000ABCD, UnknownModifierPolicy::preserve, false, {},
         "host_edit_mode names base 0xABCD, which this build does not implement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        HostEditMode mode;
        std::string message;
        EXPECT_EQ(DecodeHostEditMode(c.raw, c.policy, mode, message), c.ok);
        EXPECT_EQ(message, c.message);
        if (!c.ok) continue;
        EXPECT_EQ(mode, c.mode);
        if (c.policy == UnknownModifierPolicy::preserve) {
            EXPECT_EQ(mode.RawValue(), c.raw);
        }
    }
}

TEST(TaskText, UTF8AndBoundedMessages) {
    const std::pair<std::string, bool> texts[] = {
        {"", true}, {"plain", true}, {"\xC3\xA9", true}, {"\xE2\x82\xAC", true}, {"\xF0\x9F\x8E\xB5", true},
        {"\xC0\xAF", false},          // overlong
        {"\xE0\x80\xAF", false},      // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xE2\x82", false},          // truncated
        {"\x80", false},              // lone continuation
        {"\xF5\x80\x80\x80", false},
    };
    for (const auto& [text, valid] : texts) EXPECT_EQ(IsValidUTF8(text), valid) << text;
    EXPECT_TRUE(IsValidUTF8(nullptr, 0));
    EXPECT_FALSE(IsValidUTF8(nullptr, 1));

    std::string euros;
    for (int i = 0; i < 200; ++i) euros += "\xE2\x82\xAC";
    EXPECT_EQ(BoundedMessage(euros).size(), 510u);
    EXPECT_TRUE(IsValidUTF8(BoundedMessage(euros)));
    EXPECT_EQ(BoundedMessage(std::string("a\0b", 3)), "ab");
    EXPECT_EQ(BoundedMessage(std::string(600, 'x')).size(), 512u);
    EXPECT_EQ(BoundedMessage(std::string(512, 'x') + std::string(5, '\0')).size(), 512u);
    EXPECT_EQ(CodeName(0x745F5F23), "t__#");
    EXPECT_EQ(CodeName(0x7F1F2041), "?? A");
}

TEST(TaskResults, ValidationAsATable) {
    const auto completed = [](std::vector<std::string> files, std::optional<std::vector<float>> semitones = {}) {
        TaskResult result;
        result.kind = TaskResult::Kind::completed;
        result.files = std::move(files);
        result.hasSemitones = semitones.has_value();
        result.semitones = semitones.value_or(std::vector<float>{});
        return result;
    };
    struct Case {
        const char* name;
        TaskResult result;
        TaskFamily family;
        std::string message;
    };
    const Case cases[] = {
        {"two files", completed({"/a.wav", "/b.wav"}), TaskFamily::dropToTrack, ""},
        {"4097 files", completed(std::vector<std::string>(4097, "/a")), TaskFamily::dropToHost,
         "the handler returned 4097 files, past this build's bound"},
        {"relative", completed({"/a", "b"}), TaskFamily::dropToHost, "result file 1 is not an absolute UTF-8 path"},
        {"empty", completed({""}), TaskFamily::dropToHost, "result file 0 is not an absolute UTF-8 path"},
        {"NUL", completed({std::string("/a\0b", 4)}), TaskFamily::dropToHost,
         "result file 0 is not an absolute UTF-8 path"},
        {"not UTF-8", completed({"/\xFF"}), TaskFamily::dropToHost, "result file 0 is not an absolute UTF-8 path"},
        {"semitones to a track", completed({"/a"}, std::vector<float>{1}), TaskFamily::dropToTrack,
         "DropToTrack has no transpose_semitones result field"},
        {"semitone count", completed({"/a", "/b"}, std::vector<float>{1}), TaskFamily::dropToFile,
         "1 semitone values for 2 files"},
        {"NaN semitone", completed({"/a"}, std::vector<float>{NAN}), TaskFamily::dropToFile,
         "semitone value 0 is not finite"},
        {"semitones to a file", completed({"/a"}, std::vector<float>{-2.5f}), TaskFamily::dropToFile, ""},
        {"a failure is not checked", TaskResult::failure(4, "x"), TaskFamily::dropToTrack, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        EXPECT_EQ(ValidateResult(c.result, c.family, message), c.message.empty());
        EXPECT_EQ(message, c.message);
    }
}

TEST(TaskResults, WrittenBuffersAndRefusals) {
    TaskResult none;
    none.kind = TaskResult::Kind::completed;
    auto record = std::make_shared<StandInTaskRecord>();
    StandInTask task(kFile, 1, record);
    std::string message;
    EXPECT_EQ(WriteResult(task, TaskFamily::dropToFile, none, message), 0);
    EXPECT_EQ(record->results(), (std::map<uint32_t, std::vector<uint8_t>>{{resultField::numFiles, valuesOf<int32_t>({0})}}));

    TaskResult two = none;
    two.files = {"/a", "/bc"};
    two.hasSemitones = true;
    two.semitones = {1.5f, -3};
    EXPECT_EQ(WriteResult(task, TaskFamily::dropToFile, two, message), 0);
    EXPECT_EQ(record->files(), two.files);
    EXPECT_EQ(record->results().at(resultField::numFiles), valuesOf<int32_t>({2}));
    EXPECT_EQ(record->results().at(resultField::transposeSemitones), valuesOf<float>({1.5f, -3}));

    for (const auto& [field, text] : {std::pair{resultField::numFiles, "the host refused the num_files result"},
                                      {resultField::filePath, "the host refused the file_path result"},
                                      {resultField::transposeSemitones, "the host refused the transpose_semitones result"}}) {
        StandInTask refusing(kFile, 1, std::make_shared<StandInTaskRecord>());
        refusing.refuseResult(field, -20033);
        EXPECT_EQ(WriteResult(refusing, TaskFamily::dropToFile, two, message), -20033);
        EXPECT_EQ(message, text);
    }
}
