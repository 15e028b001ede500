#include "KadroShared/Core/Utils/FileNameOrder.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <memory>
#include <string>

namespace kadro {

namespace {

struct CollatorClose {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// One collator of the default locale: secondary strength ignores case, numeric ordering reads digit runs
// as numbers. ICU collators are safe to use from several threads for comparisons.
UCollator* collator() {
    static std::unique_ptr<UCollator, CollatorClose> shared = [] {
        UErrorCode status = U_ZERO_ERROR;
        // The C locale maps to a POSIX tailoring that orders by code point: use the root order instead.
        std::string_view locale = uloc_getDefault();
        if (locale.find("POSIX") != std::string_view::npos) locale = "";
        std::unique_ptr<UCollator, CollatorClose> c(ucol_open(std::string(locale).c_str(), &status));
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            c.reset(ucol_open("", &status));
        }
        ucol_setAttribute(c.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(c.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        return c;
    }();
    return shared.get();
}

} // namespace

bool FileNameOrder::less(std::string_view a, std::string_view b) {
    UErrorCode status = U_ZERO_ERROR;
    const auto result = ucol_strcollUTF8(collator(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                                         static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status)) return a < b;
    return result == UCOL_LESS;
}

} // namespace kadro
