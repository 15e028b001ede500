#include "StandIns/Host/StandInDropTask.h"

#include <map>

namespace standin {

namespace {

constexpr uint32_t dropToTrack = 0x41586454, dropToTimeline = 0x4158644C, dropToHost = 0x41586448,
                   dropToFile = 0x41586446;
constexpr uint32_t numTracks = 0x745F5F23, trackIDs = 0x745F6964, stemFormats = 0x745F7366, editMode = 0x685F656D,
                   timeSamples = 0x73616D70, dragDataCode = 0x74646174, directoryCode = 0x66706174;
constexpr uint32_t mono = 0x00000001, stereo = 0x00010002;
constexpr uint32_t slip = 1, spot = 3, grid = 4;

} // namespace

// Names match exactly, in lower case; another word gives none.
std::optional<uint32_t> StandInDropTask::familyNamed(const std::string& name) {
    static const std::map<std::string, uint32_t> families{
        {"track", dropToTrack}, {"timeline", dropToTimeline}, {"host", dropToHost}, {"file", dropToFile}};
    const auto found = families.find(name);
    if (found == families.end()) return std::nullopt;
    return found->second;
}

std::unique_ptr<StandInTask> StandInDropTask::make(uint32_t family, uint64_t id, const std::string& dragData,
                                                   std::shared_ptr<StandInTaskRecord> record,
                                                   const std::string& directory) {
    auto task = std::make_unique<StandInTask>(family, id, std::move(record));
    switch (family) {
    case dropToTrack: {
        // The length is given because the text holds zero bytes: 8 + 1 + 7 + 1 = 17. Without it
        // the string would end after "Dialog 1".
        const std::string ids("Dialog 1\0Music 1\0", 17);
        // One format per track, in the order of the IDs above; both lists must match the count of
        // 2. They are passed as 8 raw bytes in the machine's own byte order.
        const uint32_t formats[2] = {mono, stereo};
        const auto* bytes = reinterpret_cast<const uint8_t*>(formats);
        task->value(numTracks, int32_t{2})
            .argument(trackIDs, std::vector<uint8_t>(ids.begin(), ids.end()))
            .argument(stemFormats, std::vector<uint8_t>(bytes, bytes + sizeof formats))
            .value(editMode, slip)
            .value(timeSamples, int64_t{48000});
        break;
    }
    case dropToTimeline: task->value(editMode, grid).value(timeSamples, int64_t{96000}); break;
    case dropToHost: task->value(editMode, spot); break;
    case dropToFile: task->text(directoryCode, directory); break;
    default: break;
    }
    // Added for every family, even one the switch does not know, whose task then carries this text
    // alone.
    task->text(dragDataCode, dragData);
    return task;
}

} // namespace standin
