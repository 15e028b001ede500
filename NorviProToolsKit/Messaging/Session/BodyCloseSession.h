#pragma once
#include "KadroShared/Core/Coding/Coding.h"

namespace norvi::protools {

// CloseSession; the flag is written also when false.
struct BodyCloseSession {
    bool save_on_close;
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodyCloseSession& b) {
    e("save_on_close", b.save_on_close);
}

} // namespace norvi::protools
