#include "KadroShared/Core/Utils/UnicodeText.h"

// ICU is opened at run time through its versioned entry points; the headers give the exact signatures.
#include <unicode/ubrk.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/uvernum.h>

#include <dlfcn.h>

#include <optional>

namespace kadro {
namespace {

#define KADRO_ICU_TEXT2(x) #x
#define KADRO_ICU_TEXT(x) KADRO_ICU_TEXT2(x)

struct Icu {
    decltype(&::unorm2_getNFCInstance) getNFC = nullptr;
    decltype(&::unorm2_normalize) normalize = nullptr;
    decltype(&::u_strToUpper) toUpper = nullptr;
    decltype(&::u_strToLower) toLower = nullptr;
    decltype(&::u_strFromUTF8) fromUTF8 = nullptr;
    decltype(&::u_strToUTF8) toUTF8 = nullptr;
    decltype(&::ubrk_open) openBreaks = nullptr;
    decltype(&::ubrk_next) nextBreak = nullptr;
    decltype(&::ubrk_close) closeBreaks = nullptr;
    std::string failure;

    Icu() {
        const char* library = "libicuuc.so." KADRO_ICU_TEXT(U_ICU_VERSION_MAJOR_NUM);
        void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failure = std::string("cannot open ") + library;
            return;
        }
        load(handle, getNFC, KADRO_ICU_TEXT(unorm2_getNFCInstance));
        load(handle, normalize, KADRO_ICU_TEXT(unorm2_normalize));
        load(handle, toUpper, KADRO_ICU_TEXT(u_strToUpper));
        load(handle, toLower, KADRO_ICU_TEXT(u_strToLower));
        load(handle, fromUTF8, KADRO_ICU_TEXT(u_strFromUTF8));
        load(handle, toUTF8, KADRO_ICU_TEXT(u_strToUTF8));
        load(handle, openBreaks, KADRO_ICU_TEXT(ubrk_open));
        load(handle, nextBreak, KADRO_ICU_TEXT(ubrk_next));
        load(handle, closeBreaks, KADRO_ICU_TEXT(ubrk_close));
    }

    template <class F> void load(void* handle, F& target, const char* name) {
        target = reinterpret_cast<F>(dlsym(handle, name));
        if (!target && failure.empty()) failure = std::string("missing ") + name;
    }
};

const Icu& icu() {
    static const Icu instance;
    if (!instance.failure.empty()) throw UnicodeTextError("Unicode library unavailable: " + instance.failure);
    return instance;
}

void check(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) throw UnicodeTextError(std::string(what) + " failed");
}

// Runs an ICU "preflight then fill" call into a UTF-16 buffer.
template <class Fill> std::u16string fillUtf16(Fill fill, const char* what) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = fill(nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && status != U_STRING_NOT_TERMINATED_WARNING) check(status, what);
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    fill(out.data(), length, &status);
    if (status == U_STRING_NOT_TERMINATED_WARNING) status = U_ZERO_ERROR;
    check(status, what);
    return out;
}

// Ill-formed UTF-8 has no Unicode form: callers keep such text as it is.
class IllFormed {};

std::u16string utf16(std::string_view text) {
    const auto& i = icu();
    UErrorCode probe = U_ZERO_ERROR;
    int32_t probeLength = 0;
    i.fromUTF8(nullptr, 0, &probeLength, text.data(), static_cast<int32_t>(text.size()), &probe);
    if (probe == U_INVALID_CHAR_FOUND || probe == U_ILLEGAL_CHAR_FOUND) throw IllFormed{};
    return fillUtf16(
        [&](UChar* dest, int32_t capacity, UErrorCode* status) {
            int32_t length = 0;
            i.fromUTF8(dest, capacity, &length, text.data(), static_cast<int32_t>(text.size()), status);
            return length;
        },
        "UTF-8 decoding");
}

std::string utf8(const std::u16string& text) {
    const auto& i = icu();
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    i.toUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR) check(status, "UTF-8 encoding");
    std::string out(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    i.toUTF8(out.data(), length, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    if (status == U_STRING_NOT_TERMINATED_WARNING) status = U_ZERO_ERROR;
    check(status, "UTF-8 encoding");
    return out;
}

bool isAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// UTF-16 form of `text`, or none for ill-formed UTF-8.
std::optional<std::u16string> decoded(std::string_view text) {
    try {
        return utf16(text);
    } catch (const IllFormed&) {
        return std::nullopt;
    }
}

} // namespace

std::string UnicodeText::normalized(std::string_view text) {
    if (isAscii(text)) return std::string(text);
    const auto& i = icu();
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = i.getNFC(&status);
    check(status, "NFC lookup");
    auto decodedText = decoded(text);
    if (!decodedText) return std::string(text);
    const auto& source = *decodedText;
    auto out = fillUtf16(
        [&](UChar* dest, int32_t capacity, UErrorCode* st) {
            return i.normalize(nfc, source.data(), static_cast<int32_t>(source.size()), dest, capacity, st);
        },
        "normalisation");
    return utf8(out);
}

bool UnicodeText::canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) return true;
    if (isAscii(a) && isAscii(b)) return false;
    return normalized(a) == normalized(b);
}

bool UnicodeText::canonicallyLess(std::string_view a, std::string_view b) {
    // UTF-8 byte order is code point order.
    return normalized(a) < normalized(b);
}

std::string UnicodeText::upperCased(std::string_view text) {
    const auto& i = icu();
    auto decodedText = decoded(text);
    if (!decodedText) return std::string(text);
    const auto& source = *decodedText;
    return utf8(fillUtf16(
        [&](UChar* dest, int32_t capacity, UErrorCode* st) {
            return i.toUpper(dest, capacity, source.data(), static_cast<int32_t>(source.size()), "", st);
        },
        "upper-casing"));
}

std::string UnicodeText::lowerCased(std::string_view text) {
    const auto& i = icu();
    auto decodedText = decoded(text);
    if (!decodedText) return std::string(text);
    const auto& source = *decodedText;
    return utf8(fillUtf16(
        [&](UChar* dest, int32_t capacity, UErrorCode* st) {
            return i.toLower(dest, capacity, source.data(), static_cast<int32_t>(source.size()), "", st);
        },
        "lower-casing"));
}

std::size_t UnicodeText::firstCharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto& i = icu();
    auto decodedText = decoded(text);
    if (!decodedText) return 1;
    const auto& source = *decodedText;
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* breaks =
        i.openBreaks(UBRK_CHARACTER, "", source.data(), static_cast<int32_t>(source.size()), &status);
    check(status, "character breaks");
    int32_t end = i.nextBreak(breaks);
    i.closeBreaks(breaks);
    if (end <= 0) end = static_cast<int32_t>(source.size());
    return utf8(source.substr(0, static_cast<std::size_t>(end))).size();
}

} // namespace kadro
