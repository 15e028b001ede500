// libFuzzer target: the session-info text export reader on arbitrary text. Only its refusal of times in
// bars|beats may escape it; a crash, a hang or an out-of-bounds read is a finding. No
// file is looked for on disk. Seeds: the corpus's session texts.
#include "NorviProToolsKit/Errors/SessionTextError.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "KadroShared/Core/Utils/LogChannel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the reader logs about rows it leaves out is of no use here.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kadro::LogChannel::setSystemLogLevel(kadro::LogChannel::Level::fault);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)norvi::protools::SessionTextParser::parse(text, "Macintosh HD:Sessions:Fuzz:Fuzz.ptx",
                                                        [](const std::string&) { return false; });
    } catch (const norvi::protools::SessionTextError&) {
        // times in bars|beats are refused
    }
    return 0;
}
