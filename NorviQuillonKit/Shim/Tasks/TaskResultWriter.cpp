/*
 * Checks a handler's completed result and writes it to the host's task as result buffers.
 * ValidateResult has to pass first, since WriteResult does not check paths or values itself. The
 * host gets the file count, then the paths, then for DropToFile the semitones; the first buffer it
 * refuses ends the writing, and those already added are not taken back.
 */
#include "NorviQuillonKit/Shim/Tasks/TaskResultWriter.h"

#include "NorviQuillonKit/Shim/Tasks/TaskText.h"

#include <cmath>

namespace kadro::shim::QuillonTask {

namespace {

// An embedded NUL would split one path into two in the NUL-separated buffer that WriteResult
// builds.
bool isAbsoluteUTF8Path(const std::string& path) {
    return !path.empty() && path.front() == '/' && path.find('\0') == std::string::npos && IsValidUTF8(path);
}

bool writesSemitones(const TaskResult& result, TaskFamily family) {
    return result.hasSemitones && family == TaskFamily::dropToFile;
}

}  // namespace

bool ValidateResult(const TaskResult& result, TaskFamily family, std::string& message) {
    // Failed and cancelled results have nothing to write, so they pass unchecked.
    if (result.kind != TaskResult::Kind::completed) return true;
    if (result.files.size() > kFileBound)
        return Refuse(message, "the handler returned " + std::to_string(result.files.size()) +
                                   " files, past this build's bound");
    for (size_t i = 0; i < result.files.size(); ++i)
        if (!isAbsoluteUTF8Path(result.files[i]))
            return Refuse(message, "result file " + std::to_string(i) + " is not an absolute UTF-8 path");
    if (!result.hasSemitones) return true;
    if (family != TaskFamily::dropToFile)
        return Refuse(message, std::string(FamilyName(family)) + " has no transpose_semitones result field");
    // There must be one value per file: 2 files with 1 value are refused.
    if (result.semitones.size() != result.files.size())
        return Refuse(message, std::to_string(result.semitones.size()) + " semitone values for " +
                                   std::to_string(result.files.size()) + " files");
    for (size_t i = 0; i < result.semitones.size(); ++i)
        if (!std::isfinite(result.semitones[i]))
            return Refuse(message, "semitone value " + std::to_string(i) + " is not finite");
    return true;
}

HostResult WriteResult(HostTask& task, TaskFamily family, const TaskResult& result, std::string& message) {
    const auto add = [&](const HostByteBuffer& buffer, const char* refusal) {
        const HostResult code = task.AddResult(buffer);
        if (code != kHostSuccess) message = refusal;
        return code;
    };
    const auto count = static_cast<int32_t>(result.files.size());
    if (HostResult code = add(HostByteBuffer::of(resultField::numFiles, std::vector<int32_t>{count}),
                              "the host refused the num_files result"))
        return code;
    // With no files, the host gets num_files 0 and no file_path buffer.
    if (!result.files.empty()) {
        std::vector<uint8_t> paths;
        // The files /a and /bc become 7 bytes: /a, 0, /bc, 0.
        for (const std::string& file : result.files) {
            paths.insert(paths.end(), file.begin(), file.end());
            paths.push_back(0);
        }
        if (HostResult code = add(HostByteBuffer(resultField::filePath, std::move(paths)),
                                  "the host refused the file_path result"))
            return code;
    }
    // Tests the family again, so another family's semitones would be left out even if the result
    // had not been validated.
    if (writesSemitones(result, family))
        if (HostResult code = add(HostByteBuffer::of(resultField::transposeSemitones, result.semitones),
                                  "the host refused the transpose_semitones result"))
            return code;
    return kHostSuccess;
}

}  // namespace kadro::shim::QuillonTask
