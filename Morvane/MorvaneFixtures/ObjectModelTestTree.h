#pragma once
// Builds small AAF object trees as real compound-file images for the object-model and domain
// tests: every object is a storage with a class id and a "properties" stream, strong references
// and collections are child storages named as AAF writers name them.
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/CFBFile.h"
#include "Morvane/CFB/UTF16Text.h"
#include "Morvane/MorvaneFixtures/CFBTestImage.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/ObjectModel/AUID.h"
#include "Morvane/ObjectModel/StorageName.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvane::testing {

// A storage or stream of the image.
struct TestNode {
    std::string name;
    bool isStorage = true;
    AUID classID;
    Bytes content;                // streams only
    std::vector<TestNode> children; // storages only
};

inline TestNode streamNode(std::string name, Bytes content) { return {std::move(name), false, {}, std::move(content), {}}; }

// Serialises a tree under the root entry: 512-byte sectors, cutoff 0 so every stream sits in
// regular sectors, each sibling list a right-linked chain (so children keep their listed order).
inline Bytes compoundImage(const std::vector<TestNode>& rootChildren, const AUID& rootClass = {}) {
    constexpr std::size_t sectorSize = 512;
    struct Flat {
        const TestNode* node;
        std::uint32_t right = kNone, child = kNone, start = kEnd;
    };
    TestNode root{"Root Entry", true, rootClass, {}, rootChildren};
    std::vector<Flat> flat{{&root}};
    // Depth-first numbering; each node's children are linked through rightID.
    auto add = [&](auto&& self, std::size_t parent) -> void {
        const auto& kids = flat[parent].node->children;
        std::uint32_t previous = kNone;
        for (const auto& kid : kids) {
            const auto index = static_cast<std::uint32_t>(flat.size());
            flat.push_back({&kid});
            if (previous == kNone) flat[parent].child = index;
            else flat[previous].right = index;
            previous = index;
            self(self, index);
        }
    };
    add(add, 0);

    const std::size_t dirSectors = (flat.size() + 3) / 4;
    std::size_t dataSectors = 0;
    for (const auto& f : flat) dataSectors += (f.node->content.size() + sectorSize - 1) / sectorSize;
    std::size_t fatSectors = 1;
    while (fatSectors * (sectorSize / 4) < fatSectors + dirSectors + dataSectors) ++fatSectors;
    const std::size_t total = fatSectors + dirSectors + dataSectors;

    Bytes image((total + 1) * sectorSize, 0);
    auto sector = [&](std::size_t sid) { return image.data() + (sid + 1) * sectorSize; };
    const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(image.data(), signature, 8);
    storeU16LE(image.data() + 24, 0x3E);
    storeU16LE(image.data() + 26, 3);
    storeU16LE(image.data() + 28, 0xFFFE);
    storeU16LE(image.data() + 30, 9);
    storeU16LE(image.data() + 32, 6);
    storeU32LE(image.data() + 44, static_cast<std::uint32_t>(fatSectors));
    storeU32LE(image.data() + 48, static_cast<std::uint32_t>(fatSectors));
    storeU32LE(image.data() + 56, 0); // cutoff: no stream lives in the mini stream
    storeU32LE(image.data() + 60, kEnd);
    storeU32LE(image.data() + 68, kEnd);
    for (std::size_t i = 0; i < 109; ++i)
        storeU32LE(image.data() + 76 + 4 * i, i < fatSectors ? static_cast<std::uint32_t>(i) : kNone);

    std::vector<std::uint32_t> fat(fatSectors * (sectorSize / 4), kNone);
    for (std::size_t i = 0; i < fatSectors; ++i) fat[i] = 0xFFFFFFFD;
    auto link = [&](std::size_t first, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) fat[first + i] = i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : kEnd;
    };
    link(fatSectors, dirSectors);
    std::size_t next = fatSectors + dirSectors;
    for (auto& f : flat) {
        const std::size_t count = (f.node->content.size() + sectorSize - 1) / sectorSize;
        if (count == 0) continue;
        f.start = static_cast<std::uint32_t>(next);
        link(next, count);
        std::memcpy(sector(next), f.node->content.data(), f.node->content.size());
        next += count;
    }
    for (std::size_t i = 0; i < fat.size(); ++i) storeU32LE(sector(i / (sectorSize / 4)) + 4 * (i % (sectorSize / 4)), fat[i]);

    for (std::size_t i = 0; i < flat.size(); ++i) {
        std::uint8_t* p = sector(fatSectors + i / 4) + 128 * (i % 4);
        const auto& node = *flat[i].node;
        const Bytes name = encodeUTF16LE(node.name).value();
        std::memcpy(p, name.data(), std::min<std::size_t>(name.size(), 62));
        storeU16LE(p + 64, static_cast<std::uint16_t>(std::min<std::size_t>(name.size(), 62) + 2));
        p[66] = i == 0 ? 5 : node.isStorage ? 1 : 2;
        storeU32LE(p + 68, kNone);
        storeU32LE(p + 72, flat[i].right);
        storeU32LE(p + 76, flat[i].child);
        const auto classBytes = node.classID.bytesLE();
        std::memcpy(p + 80, classBytes.data(), 16);
        storeU32LE(p + 116, flat[i].start);
        storeU64LE(p + 120, node.content.size());
    }
    for (std::size_t i = flat.size(); i < dirSectors * 4; ++i) {
        std::uint8_t* p = sector(fatSectors + i / 4) + 128 * (i % 4);
        storeU32LE(p + 68, kNone), storeU32LE(p + 72, kNone), storeU32LE(p + 76, kNone);
    }
    return image;
}

inline Bytes utf16(const std::string& text, bool terminated = true) {
    Bytes out = encodeUTF16LE(text).value();
    if (terminated) out.insert(out.end(), {0, 0});
    return out;
}
inline Bytes le(std::uint64_t value, std::size_t size) {
    Bytes out;
    kadro::appendUIntLE(out, value, size);
    return out;
}

// An AAF rational as stored: numerator, then denominator, 32 bits each, little-endian.
inline Bytes rational(std::int32_t numerator, std::int32_t denominator) {
    Bytes out = le(std::uint32_t(numerator), 4);
    const Bytes d = le(std::uint32_t(denominator), 4);
    out.insert(out.end(), d.begin(), d.end());
    return out;
}
// A class id whose class byte (byte 7 of the stored form) is `classByte`, as AAF class labels are.
inline AUID aafClass(std::uint8_t classByte) {
    const std::uint8_t b[16] = {0x01, 0x01, 0x01, 0x0d, 0x01, 0x01, 0x00, classByte,
                                0x06, 0x0e, 0x2b, 0x34, 0x02, 0x06, 0x01, 0x01};
    return AUID(std::span<const std::uint8_t>(b));
}

// An AAF object: its properties in stored order and the storages it owns.
class TestObject {
public:
    explicit TestObject(AUID classID = {}) : classID_(classID) {}

    TestObject& raw(std::uint16_t pid, std::uint16_t form, Bytes value) {
        props_.push_back({pid, form, std::move(value)});
        return *this;
    }
    TestObject& integer(std::uint16_t pid, std::int64_t value, std::size_t size = 8) {
        return raw(pid, 0x82, le(static_cast<std::uint64_t>(value), size));
    }
    TestObject& string(std::uint16_t pid, const std::string& text) { return raw(pid, 0x82, utf16(text)); }
    // A weak reference to `key`: `tag` picks the target collection in the root's "referenced
    // properties" stream, `keyPid` names the targets' identification property.
    TestObject& weakRef(std::uint16_t pid, const AUID& key, std::uint16_t tag = 0, std::uint16_t keyPid = 0x0001) {
        Bytes value = le(tag, 2);
        const Bytes keyProperty = le(keyPid, 2);
        value.insert(value.end(), keyProperty.begin(), keyProperty.end());
        value.push_back(16);
        const auto k = key.bytesLE();
        value.insert(value.end(), k.begin(), k.end());
        return raw(pid, 0x02, std::move(value));
    }
    // A strong reference to `child`, stored as "<base>-<pid>".
    TestObject& strong(std::uint16_t pid, TestObject child, const std::string& base = "Obj") {
        const auto name = base + "-" + StorageName::hex(pid);
        raw(pid, 0x22, utf16(name));
        storages_.push_back(child.node(name));
        return *this;
    }
    // A vector (or set) of objects under "<base>-<pid>", elements keyed 0, 1, 2, ...
    TestObject& collection(std::uint16_t pid, const std::vector<TestObject>& elements, bool isSet = false,
                           const std::string& base = "Objs") {
        const auto name = base + "-" + StorageName::hex(pid);
        raw(pid, isSet ? 0x3A : 0x32, utf16(name));
        Bytes index = le(elements.size(), 4);
        const Bytes freeKeys = le(elements.size(), 4);
        index.insert(index.end(), freeKeys.begin(), freeKeys.end());
        index.insert(index.end(), {0xFF, 0xFF, 0xFF, 0xFF});
        if (isSet) index.insert(index.end(), {0x01, 0x44, 4}); // identification pid, 4-byte ids
        for (std::size_t k = 0; k < elements.size(); ++k) {
            const Bytes key = le(k, 4);
            index.insert(index.end(), key.begin(), key.end());
            if (isSet) index.insert(index.end(), {1, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(k)});
            storages_.push_back(elements[k].node(StorageName::elementName(name, static_cast<std::uint32_t>(k))));
        }
        storages_.push_back(streamNode(name + " index", std::move(index)));
        return *this;
    }
    // A set of objects under "<base>-<pid>" whose index holds each element's 16-byte identification
    // (property `keyPid`), as weak references find them.
    TestObject& keyedSet(std::uint16_t pid, const std::vector<TestObject>& elements, std::uint16_t keyPid,
                         const std::vector<AUID>& keys, const std::string& base) {
        std::vector<Bytes> stored;
        for (const auto& key : keys) {
            const auto bytes = key.bytesLE();
            stored.emplace_back(bytes.begin(), bytes.end());
        }
        return keyedSet(pid, elements, keyPid, 16, stored, base);
    }
    // The same with keys of `keySize` bytes as stored (a mob's 32-byte id, say).
    TestObject& keyedSet(std::uint16_t pid, const std::vector<TestObject>& elements, std::uint16_t keyPid,
                         std::uint8_t keySize, const std::vector<Bytes>& keys, const std::string& base) {
        if (keys.size() != elements.size()) throw std::invalid_argument("a keyed set needs one key per element");
        const auto name = base + "-" + StorageName::hex(pid);
        raw(pid, 0x3A, utf16(name));
        Bytes index = le(elements.size(), 4);
        const Bytes tail = le(elements.size(), 4);
        index.insert(index.end(), tail.begin(), tail.end());
        index.insert(index.end(), {0xFF, 0xFF, 0xFF, 0xFF});
        const Bytes keyProperty = le(keyPid, 2);
        index.insert(index.end(), keyProperty.begin(), keyProperty.end());
        index.push_back(keySize);
        for (std::size_t k = 0; k < elements.size(); ++k) {
            if (keys[k].size() != keySize) throw std::invalid_argument("a keyed set's key has the wrong size");
            const Bytes local = le(k, 4), references = le(1, 4);
            index.insert(index.end(), local.begin(), local.end());
            index.insert(index.end(), references.begin(), references.end());
            index.insert(index.end(), keys[k].begin(), keys[k].end());
            storages_.push_back(elements[k].node(StorageName::elementName(name, static_cast<std::uint32_t>(k))));
        }
        storages_.push_back(streamNode(name + " index", std::move(index)));
        return *this;
    }
    // Any other storage or stream inside this object's storage.
    TestObject& extra(TestNode node) {
        storages_.push_back(std::move(node));
        return *this;
    }

    Bytes propertiesStream() const {
        Bytes out{0x4C, 0x00};
        const Bytes count = le(props_.size(), 2);
        out.insert(out.end(), count.begin(), count.end());
        for (const auto& p : props_) {
            for (const auto v : {p.pid, p.form, static_cast<std::uint16_t>(p.value.size())}) {
                const Bytes b = le(v, 2);
                out.insert(out.end(), b.begin(), b.end());
            }
        }
        for (const auto& p : props_) out.insert(out.end(), p.value.begin(), p.value.end());
        return out;
    }
    TestNode node(const std::string& name) const {
        TestNode n{name, true, classID_, {}, {streamNode("properties", propertiesStream())}};
        n.children.insert(n.children.end(), storages_.begin(), storages_.end());
        return n;
    }
    // This object as the root of a file.
    std::vector<TestNode> rootChildren() const { return node("").children; }
    const AUID& classID() const { return classID_; }

private:
    struct Prop {
        std::uint16_t pid;
        std::uint16_t form;
        Bytes value;
    };
    AUID classID_;
    std::vector<Prop> props_;
    std::vector<TestNode> storages_;
};

inline std::shared_ptr<const CFBFile> openImage(Bytes image) {
    return std::make_shared<const CFBFile>(std::make_shared<MemorySource>(std::move(image)));
}

// A file whose root object is `root`.
inline AAFFile aafFile(const TestObject& root) { return AAFFile(openImage(compoundImage(root.rootChildren(), root.classID()))); }

// The object that `root` becomes when opened, to read with the object model.
inline AAFObject openObject(const TestObject& root) { return aafFile(root).root(); }

} // namespace morvane::testing
