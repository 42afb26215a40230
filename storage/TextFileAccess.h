// Opening a textfile TextFile by a native path, and its failures as this folder's FileFailure: the one
// place that knows how the text layer names files and failures.
#pragma once

#include <string>

#include "storage/FailureReason.h"

class TextFile;

// Opens `path` for reading, or for writing (created, or emptied). False with `why` set.
bool openTextFile(TextFile& file, const std::string& path, bool forReading, FileFailure& why);
// Why the last read or write of an open (or just closed) file failed; `fallback` when it gave no code.
FileFailure textFileFailure(const TextFile& file, int fallback);
