/*
 * Turns each container failure code into the parse error of the same name and throws it.
 */
#include "Morvane/CFB/CFBError.h"
#include "Morvane/Models/AAFParseError.h"

namespace morvane {

void throwCFBFailure(CFBFailure failure) {
    switch (failure) {
    case CFBFailure::notCFB:
        throw morvane::AAFParseError::notCFB();
    case CFBFailure::truncated:
        throw morvane::AAFParseError::truncated();
    case CFBFailure::badHeader:
        throw morvane::AAFParseError::badHeader();
    case CFBFailure::corruptDirectory:
        throw morvane::AAFParseError::corruptDirectory();
    }
    // Reached only by a value outside the enumerators: returning from a noreturn function would be
    // undefined.
    throw morvane::AAFParseError::truncated();
}

} // namespace morvane
