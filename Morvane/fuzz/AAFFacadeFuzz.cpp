// libFuzzer target: the whole reader behind the facade on arbitrary bytes (seeded with the corpus
// AAFs): the session document, the track list, the file check and the automation report. A file the
// library cannot read may only raise its parse error (or, for automation JSON, its encoding error);
// anything else that escapes, a crash, a hang or an out-of-bounds read is a finding.
#include "Morvane/Automation/AAFAutomationEncodingError.h"
#include "Morvane/Checks/AAFCheckRun.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/Validator/NativeAAFValidator.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// The input as a file: the facade reads paths.
const std::filesystem::path& inputFile() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("aaf-facade-fuzz-" + std::to_string(::getpid()) + ".aaf");
    return path;
}

void writeInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(inputFile().c_str(), "wb");
    if (!out) std::abort();
    if (size && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);
}

void expectOnlyReadErrors(const std::function<void()>& read) {
    try {
        read();
    } catch (const morvane::AAFParseError&) {
    } catch (const morvane::AAFAutomationEncodingError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeInput(data, size);
    const morvane::NativeAAFValidator facade;
    const auto& file = inputFile();
    expectOnlyReadErrors([&] { (void)facade.sessionJSON(file); });
    expectOnlyReadErrors([&] { (void)facade.tracksJSON(file); });
    expectOnlyReadErrors([&] { (void)morvane::AAFCheckRun::check(file); });
    expectOnlyReadErrors([&] { (void)facade.automationJSON(file); });
    return 0;
}
