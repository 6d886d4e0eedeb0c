// The ZIP reader's file interface over Win32 file handles.
#pragma once

#include <ioapi.h>

namespace archive {

// The path handed to the reader is a zero-terminated wide string; files are
// opened for reading, shared for reading, existing only, normal attributes.
zlib_filefunc64_def Win32FileFunctions();

}  // namespace archive
