#!/usr/bin/python3
"""Prints an independent reader's view of the fades in AAF files as JSON, for the fade tests.

For each file named on the command line it reads the compound file's property streams itself (olefile
gives only the storages and streams) and walks the timeline's composition mob: the top-level one, else
the one with the most slots. For every slot whose segment is a sequence: its slot ID, name, edit rate
and its fades, each with its kind ("fade in", "fade out", "cross fade") and its range in edit units:
a transition between two clips is a cross fade, one after a filler (or opening the sequence) fades in,
one before a filler (or closing it) fades out; a source clip's own fade-in and fade-out lengths count
too. A file that does not open gives its error.
"""
import json
import struct
import sys

import olefile

PID_SLOTS, PID_SLOT_ID, PID_SLOT_NAME, PID_SEGMENT = 0x4403, 0x4801, 0x4802, 0x4803
PID_EDIT_RATE, PID_USAGE, PID_LENGTH, PID_COMPONENTS = 0x4B01, 0x4408, 0x0202, 0x1001
PID_FADE_IN, PID_FADE_OUT, PID_CUT_POINT, PID_INPUTS = 0x1202, 0x1204, 0x1802, 0x0B02
CLASS_COMPOSITION, CLASS_FILLER, CLASS_TRANSITION = "0D010101-0101-3500", "0D010101-0101-0900", "0D010101-0101-1700"
CLASS_SOURCE_CLIP, CLASS_OPERATION_GROUP = "0D010101-0101-1100", "0D010101-0101-0A00"
TOP_LEVEL = bytes.fromhex("0201010d01010005060e2b3404010105")


class Reader:
    def __init__(self, ole):
        self.ole = ole

    def properties(self, path):
        """The object's properties: pid to (stored form, value bytes)."""
        data = self.ole.openstream(path + ["properties"]).read()
        count = struct.unpack_from("<H", data, 2)[0]
        out, offset = {}, 4 + 6 * count
        for i in range(count):
            pid, form, length = struct.unpack_from("<HHH", data, 4 + 6 * i)
            out[pid] = (form, data[offset:offset + length])
            offset += length
        return out

    def elements(self, path, props, pid):
        """The storages of a strong-reference vector or set, in index order."""
        if pid not in props:
            return []
        name = props[pid][1].decode("utf-16-le").rstrip("\0")
        index = self.ole.openstream(path + [name + " index"]).read()
        count = struct.unpack_from("<I", index, 0)[0]
        if props[pid][0] == 0x3A:  # a set: key, reference count and identification per entry
            size = index[14]
            keys = [struct.unpack_from("<I", index, 15 + i * (8 + size))[0] for i in range(count)]
        else:
            keys = struct.unpack_from("<%dI" % count, index, 12)
        return [path + ["%s{%x}" % (name, key)] for key in keys]

    def child(self, path, props, pid):
        if pid not in props:
            return None
        return path + [props[pid][1].decode("utf-16-le").rstrip("\0")]

    def kind(self, path):
        return self.ole.getclsid("/".join(path))[:18]


def integer(props, pid):
    if pid not in props:
        return None
    value = props[pid][1]
    return struct.unpack("<q" if len(value) == 8 else "<i", value)[0]


def clip_fades(reader, path, props, position, length, fades):
    """The fade lengths of a source clip, or of the first source clip inside an operation group."""
    kind = reader.kind(path)
    if kind == CLASS_OPERATION_GROUP:
        inputs = reader.elements(path, props, PID_INPUTS)
        if inputs:
            clip_fades(reader, inputs[0], reader.properties(inputs[0]), position, length, fades)
        return
    if kind != CLASS_SOURCE_CLIP:
        return
    fade_in, fade_out = integer(props, PID_FADE_IN) or 0, integer(props, PID_FADE_OUT) or 0
    if fade_in > 0:
        fades.append({"kind": "fade in", "start": position, "end": position + fade_in})
    if fade_out > 0:
        fades.append({"kind": "fade out", "start": position + length - fade_out, "end": position + length})


def sequence_fades(reader, components):
    fades, position = [], 0
    shapes = [reader.kind(c) for c in components]
    for i, path in enumerate(components):
        props = reader.properties(path)
        length = integer(props, PID_LENGTH) or 0
        if shapes[i] == CLASS_TRANSITION:
            position -= length
            before = i > 0 and shapes[i - 1] not in (CLASS_FILLER, CLASS_TRANSITION)
            after = i + 1 < len(shapes) and shapes[i + 1] not in (CLASS_FILLER, CLASS_TRANSITION)
            kind = "cross fade" if before and after else "fade out" if before else "fade in"
            fades.append({"kind": kind, "start": position, "end": position + length,
                          "cutPoint": integer(props, PID_CUT_POINT)})
            continue
        if shapes[i] != CLASS_FILLER:
            clip_fades(reader, path, props, position, length, fades)
        position += length
    return fades


def timeline_mob(reader, mobs):
    compositions = [(m, reader.properties(m)) for m in mobs if reader.kind(m) == CLASS_COMPOSITION]
    top = [c for c in compositions if c[1].get(PID_USAGE, (0, b""))[1] == TOP_LEVEL]
    if len(top) == 1:
        return top[0]
    best = None
    for mob, props in compositions:
        if best is None or len(reader.elements(mob, props, PID_SLOTS)) >= len(reader.elements(*best, PID_SLOTS)):
            best = (mob, props)
    return best


def view(path):
    try:
        ole = olefile.OleFileIO(path)
    except Exception as error:  # any failure to open is reported, not raised
        return {"file": path, "error": str(error)}
    reader = Reader(ole)
    storage = ["Header-2", "Content-3b03"]
    content = reader.properties(storage)
    mobs = reader.elements(storage, content, 0x1901)
    found = timeline_mob(reader, mobs)
    slots = []
    if found:
        mob, props = found
        for slot in reader.elements(mob, props, PID_SLOTS):
            slot_props = reader.properties(slot)
            segment = reader.child(slot, slot_props, PID_SEGMENT)
            if segment is None:
                continue
            segment_props = reader.properties(segment)
            components = reader.elements(segment, segment_props, PID_COMPONENTS)
            if not components or PID_EDIT_RATE not in slot_props:
                continue
            numerator, denominator = struct.unpack("<ii", slot_props[PID_EDIT_RATE][1])
            name = slot_props.get(PID_SLOT_NAME, (0, b""))[1].decode("utf-16-le").rstrip("\0")
            slots.append({"slotID": integer(slot_props, PID_SLOT_ID), "name": name,
                          "editRate": [numerator, denominator], "fades": sequence_fades(reader, components)})
    ole.close()
    return {"file": path, "slots": slots}


if __name__ == "__main__":
    json.dump([view(p) for p in sys.argv[1:]], sys.stdout)
