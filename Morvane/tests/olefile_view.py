#!/usr/bin/python3
"""Prints an independent reader's view of compound files as JSON, for the container tests.

For each file named on the command line: every storage and stream below the root with its
path, type, size and the SHA-256 of its bytes (streams only), or the error when it does not open.
With --strict, every defect olefile finds (not only fatal ones) is an error.
"""
import hashlib
import json
import sys

import olefile


def walk(ole, storage, path, entries):
    """Lists the children of a storage depth-first, reading each stream through olefile's own
    stream opener (by directory entry, which avoids a path look-up per stream)."""
    for kid in storage.kids:
        parts = path + [kid.name]
        if kid.entry_type == olefile.STGTY_STREAM:
            data = ole._open(kid.isectStart, kid.size).read()
            entries.append({"path": parts, "type": "stream", "size": kid.size,
                            "sha256": hashlib.sha256(data).hexdigest()})
        elif kid.entry_type == olefile.STGTY_STORAGE:
            entries.append({"path": parts, "type": "storage"})
            walk(ole, kid, parts, entries)


def view(path, strict):
    try:
        ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT if strict else olefile.DEFECT_FATAL)
    except Exception as error:  # any failure to open is reported, not raised
        return {"file": path, "error": str(error)}
    entries = []
    walk(ole, ole.root, [], entries)
    ole.close()
    return {"file": path, "entries": entries}


if __name__ == "__main__":
    strict = "--strict" in sys.argv[1:]
    json.dump([view(p, strict) for p in sys.argv[1:] if p != "--strict"], sys.stdout)
