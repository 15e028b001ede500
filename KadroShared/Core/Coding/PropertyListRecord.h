#pragma once
// Records coded straight between themselves and binary property lists, with no JSON value between
// them (BinaryPropertyListRecordWriter, BinaryPropertyListRecordReader).
//
// In the record's source file, with both coders' headers included, beside KADRO_RECORD_FIELDS(Rec):
//   KADRO_RECORD_PROPERTY_LIST(Rec);
// for the record and every record it holds. A record that socket codecs should read straight from
// its list says so in its header:
//   template <> inline constexpr bool kadro::plist::isPropertyListRecord<Rec> = true;

namespace kadro::plist {

template <class T> inline constexpr bool isPropertyListRecord = false;

} // namespace kadro::plist

// Compiles a record's `fields` template for the property-list record writer and reader as well.
#define KADRO_RECORD_PROPERTY_LIST(Record)                                                                   \
    template void fields<::kadro::plist::BinaryPropertyListRecordWriter>(                                    \
        ::kadro::plist::BinaryPropertyListRecordWriter&, const Record&);                                     \
    template void fields<::kadro::plist::BinaryPropertyListRecordReader>(                                    \
        ::kadro::plist::BinaryPropertyListRecordReader&, Record&)
