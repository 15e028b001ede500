#include "Morvane/CFB/CFBError.h"
#include "Morvane/Models/AAFParseError.h"

namespace morvane {

void throwCFBFailure(CFBFailure failure) {
    switch (failure) {
    case CFBFailure::notCFB:
        throw kadro::AAFParseError::notCFB();
    case CFBFailure::truncated:
        throw kadro::AAFParseError::truncated();
    case CFBFailure::badHeader:
        throw kadro::AAFParseError::badHeader();
    case CFBFailure::corruptDirectory:
        throw kadro::AAFParseError::corruptDirectory();
    }
    throw kadro::AAFParseError::truncated();
}

} // namespace morvane
