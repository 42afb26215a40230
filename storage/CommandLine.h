// The files named on the program's command line.
#pragma once

#include <string>
#include <vector>

// The files the arguments name (argv without the program, native bytes as given): each argument that
// does not start with '-' and is not empty. An argument starting with '/' is an absolute path.
std::vector<std::string> argumentFiles(int argc, const char* const* argv);
// The same from a command line in one string: the whole line when it names one existing file,
// otherwise each argument (splitCommandLine) that does not start with '-'.
std::vector<std::u16string> commandLineFiles(std::u16string_view line);
// The files made absolute against the current folder, for another copy of the program.
std::vector<std::string> absoluteFiles(const std::vector<std::string>& files);
// True when `path` exists and is not a folder.
bool fileExists(const std::string& path);
