/*
 * Reads the arguments of a host task into owned memory and refuses bad ones with a message that
 * names the argument. ReadArgument checks presence, type, size and data and copies the bytes; the
 * scalar and text readers build on it and add only their own rules. A return of true does not
 * prove that an optional argument was there, which only the present flag tells.
 */
#include "NorviQuillonKit/Shim/Tasks/TaskArguments.h"

#include "NorviQuillonKit/Shim/Tasks/TaskFamily.h"
#include "NorviQuillonKit/Shim/Tasks/TaskText.h"

#include <cstring>

namespace kadro::shim::QuillonTask {

std::string ArgumentName(uint32_t code) { return "argument '" + CodeName(code) + "'"; }
std::string ArgumentName(const char* name) { return std::string("argument '") + name + "'"; }

bool ReadArgument(const HostTask& task, uint32_t code, Presence presence, int32_t expectedSize, RawArgument& out,
                  std::string& message) {
    // Cleared first, so a refusal or an absent optional argument leaves present false and no
    // bytes.
    out = {};
    const std::string name = ArgumentName(code);
    const HostDataBuffer* buffer = task.GetArgumentOfType(code);
    if (!buffer) {
        if (presence == Presence::optional) return true;
        return Refuse(message, name + " is missing");
    }
    uint32_t type = 0;
    if (buffer->Type(&type) != kHostSuccess) return Refuse(message, name + " would not report its type");
    if (type != code) return Refuse(message, name + " arrived declaring type '" + CodeName(type) + "'");
    int32_t size = 0;
    if (buffer->Size(&size) != kHostSuccess) return Refuse(message, name + " would not report its size");
    if (size < 0) return Refuse(message, name + " declares a negative size");
    // Checked before the copy, so at most 1048576 bytes are copied; the sign test above keeps a
    // negative size out of the pointer arithmetic.
    if (size > kArgumentBound)
        return Refuse(message, name + " declares " + std::to_string(size) + " bytes, past this build's bound");
    if (expectedSize != 0 && size != expectedSize)
        return Refuse(message,
                      name + " is " + std::to_string(size) + " bytes, expected " + std::to_string(expectedSize));
    const void* data = nullptr;
    if (buffer->Data(&data) != kHostSuccess) return Refuse(message, name + " would not report its data");
    // A null pointer is accepted only with size 0, which gives a present argument with no bytes.
    if (size > 0 && !data)
        return Refuse(message, name + " declares " + std::to_string(size) + " bytes but has no data");
    out.present = true;
    out.bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return true;
}

bool ReadScalar(const HostTask& task, uint32_t code, int64_t& value, std::string& message) {
    RawArgument raw;
    if (!ReadArgument(task, code, Presence::required, sizeof value, raw, message)) return false;
    // ReadArgument has made sure of 8 bytes here; a 4-byte buffer was refused as "is 4 bytes,
    // expected 8".
    std::memcpy(&value, raw.bytes.data(), sizeof value);
    return true;
}

bool ReadScalar(const HostTask& task, uint32_t code, uint32_t& value, std::string& message) {
    RawArgument raw;
    if (!ReadArgument(task, code, Presence::required, sizeof value, raw, message)) return false;
    std::memcpy(&value, raw.bytes.data(), sizeof value);
    return true;
}

bool ReadCString(const HostTask& task, uint32_t code, Presence presence, bool& present, std::string& text,
                 std::string& message) {
    present = false;
    text.clear();
    RawArgument raw;
    if (!ReadArgument(task, code, presence, 0, raw, message)) return false;
    if (!raw.present) return true;
    const std::string name = ArgumentName(code);
    const auto& bytes = raw.bytes;
    // The empty test must come first, since back() needs an element. The bytes 'a', 'b', 0 give
    // the text ab, while 'a', 0, 'b', 0 is refused below for the NUL at index 1.
    if (bytes.empty() || bytes.back() != 0) return Refuse(message, name + " is not NUL-terminated");
    if (bytes.size() == 1) return Refuse(message, name + " is empty");
    if (std::memchr(bytes.data(), 0, bytes.size() - 1)) return Refuse(message, name + " contains an embedded NUL");
    if (!IsValidUTF8(bytes.data(), bytes.size() - 1)) return Refuse(message, name + " is not valid UTF-8");
    text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size() - 1);
    present = true;
    return true;
}

}  // namespace kadro::shim::QuillonTask
