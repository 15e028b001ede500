#pragma once
#include "NorviQuillonKit/QuillonIdentity/PanelAppearance.h"
#include "NorviQuillonKit/QuillonIdentity/PanelIdentity.h"
#include "NorviQuillonKit/QuillonIdentity/QuillonIdentityError.h"

#include <string>

namespace quillon {

// The build rules a panel declaration must meet before it is exported. Each throws
// QuillonIdentityError naming the given field, for the first rule broken.
struct PanelIdentityDomainValidator {
    static void validate(const PanelIdentity& identity);
    static void validate(const PanelAppearance& appearance);

    static void reverseDNS(const std::string& value, const std::string& field);
    static void text(const std::string& value, const std::string& field);
    static void names(const PanelNames& names, const std::string& field);
    static void fileName(const std::string& value, const std::string& field);
};

} // namespace quillon
