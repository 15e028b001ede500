#pragma once
// The signed-in user as the sign-in manager holds it.
#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace kadro {

struct UserProfile {
    std::string id;
    std::string email;

    bool operator==(const UserProfile&) const = default;
};

// "id" and "email", both required.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, UserProfile>& r);

} // namespace kadro
