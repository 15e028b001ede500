#pragma once
// The compound-file reader: open a file with CFBFile::open (or a CFBFile over any CFBByteSource),
// walk storages with children/child, read streams with streamBytes/streamPrefix.
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/Bytes.h"
#include "Morvane/CFB/CFBByteSource.h"
#include "Morvane/CFB/CFBDirectory.h"
#include "Morvane/CFB/CFBDirectoryEntry.h"
#include "Morvane/CFB/CFBDirectoryIndex.h"
#include "Morvane/CFB/CFBDirectoryRecord.h"
#include "Morvane/CFB/CFBError.h"
#include "Morvane/CFB/CFBFile.h"
#include "Morvane/CFB/CFBFileByteSource.h"
#include "Morvane/CFB/CFBHeader.h"
#include "Morvane/CFB/UTF16Text.h"
