// libFuzzer target: the session arrangement reader (times in minutes and seconds) on arbitrary text,
// with an empty audio folder. Text whose times are in another form may only raise
// SessionTextError; a crash, a hang or an out-of-bounds read is a finding. Seeds: the corpus's
// session texts.
#include "NorviProToolsKit/Errors/SessionTextError.h"
#include "NorviProToolsKit/SessionText/ProToolsSessionInfoParser.h"

#include "KadroShared/Core/Utils/LogChannel.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// What the reader logs about rows it leaves out is of no use here.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kadro::LogChannel::setSystemLogLevel(kadro::LogChannel::Level::fault);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kadro::testing::ScratchFolder audioFolder;
    using norvi::protools::ProToolsSessionInfoParser;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)ProToolsSessionInfoParser::referencesAAFMedia(text);
    try {
        (void)ProToolsSessionInfoParser::parse(text, audioFolder.path());
    } catch (const norvi::protools::SessionTextError&) {
    }
    return 0;
}
