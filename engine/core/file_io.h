// Whole-file reads and writes that report every failure as text and never throw: a directory, an
// unreadable file, a read error half way, a full disk.
#pragma once

#include <string>

namespace engine {

// Reads the regular file at path (at most 256 MiB) into text. False with a reason ("is a
// directory, not a file", "cannot open: ...", "read error: ...") in error, text then empty.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error);

// Writes bytes to path through a temporary file beside it, renamed over path once every byte is
// written and flushed, so a failed write (a full disk) leaves the old file, or none, never a torn
// one. A path that is not a regular file (a device such as /dev/full) is written in place. False
// with the reason in error.
bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string& error);

}  // namespace engine
