// libFuzzer target: the whole reader behind the facade on arbitrary bytes (seeded with the corpus
// AAFs): the session document, the track list, the file check and the automation report. A file the
// library cannot read may only raise its parse error (or, for automation JSON, its encoding error);
// anything else that escapes, a crash, a hang or an out-of-bounds read is a finding.
#include "Morvane/Automation/AAFAutomationEncodingError.h"
#include "Morvane/Checks/AAFCheckRun.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/Validator/NativeAAFValidator.h"

#include "KadroShared/Testing/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace {

void expectOnlyReadErrors(const std::function<void()>& read) {
    try {
        read();
    } catch (const morvane::AAFParseError&) {
    } catch (const morvane::AAFAutomationEncodingError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kadro::testing::FuzzInputFile input("input.aaf"); // the facade reads paths
    const auto& file = input.write(data, size);
    const morvane::NativeAAFValidator facade;
    expectOnlyReadErrors([&] { (void)facade.sessionJSON(file); });
    expectOnlyReadErrors([&] { (void)facade.tracksJSON(file); });
    expectOnlyReadErrors([&] { (void)morvane::AAFCheckRun::check(file); });
    expectOnlyReadErrors([&] { (void)facade.automationJSON(file); });
    return 0;
}
