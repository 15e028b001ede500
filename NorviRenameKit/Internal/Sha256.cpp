/*
 * Computes SHA-256 through OpenSSL's EVP interface over one or more parts, as if they were joined.
 * cacheKey uses this to put a format tag ahead of the document without copying it.
 */
#include "NorviRenameKit/Internal/Sha256.h"

#include "NorviRenameKit/Internal/KBBinaryFormat.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace norvi::rename {

namespace {

Sha256Digest digestOf(std::initializer_list<std::string_view> parts) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    Sha256Digest out{};
    unsigned int length = 0;
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1;
    // After a first failure ok stays false and the remaining steps are skipped, so a null context
    // is never used.
    for (auto part : parts) ok = ok && EVP_DigestUpdate(ctx.get(), part.data(), part.size()) == 1;
    ok = ok && EVP_DigestFinal_ex(ctx.get(), out.data(), &length) == 1 && length == out.size();
    if (!ok) throw std::runtime_error("SHA-256 is unavailable");
    return out;
}

} // namespace

Sha256Digest sha256(std::string_view data) { return digestOf({data}); }

Sha256Digest cacheKey(std::string_view json) {
    // A new format number or rules revision changes every key, so earlier cached compilations no
    // longer match.
    const std::string tag = "NRKB fmt " + std::to_string(KBBinaryFormat::formatNumber) + " rev " +
                            std::to_string(KBBinaryFormat::rulesRevision) + "\n";
    return digestOf({tag, json});
}

} // namespace norvi::rename
