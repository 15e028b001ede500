#include "Morvane/CFB/CFBError.h"
#include "Morvane/AAFParseError.h"

namespace morvane {

void throwCFBFailure(CFBFailure failure) {
    switch (failure) {
    case CFBFailure::notCFB:
        throw AAFParseError::notCFB();
    case CFBFailure::truncated:
        throw AAFParseError::truncated();
    case CFBFailure::badHeader:
        throw AAFParseError::badHeader();
    case CFBFailure::corruptDirectory:
        throw AAFParseError::corruptDirectory();
    }
    throw AAFParseError::truncated();
}

} // namespace morvane
