/*
 * Writes a marker's object, giving the record's fields before the properties because the member
 * given last wins when keys are equal.
 */
#include "Morvane/Session/DocumentMarker.h"

#include "Morvane/Models/AAFSessionFields.h"
#include "Morvane/Session/DocumentMembers.h"
#include "Morvane/Session/TextMembers.h"

namespace morvane {

void DocumentMarker::members(TextMembers& out) const {
    DocumentMembers<TextMembers> members;
    fields(members, record);
    for (const auto& [name, text] : properties)
        members.add(name, text);
    members.write(out);
}

} // namespace morvane
