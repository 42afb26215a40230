// Opening the files named on the program's command line.
#pragma once

#include <string>
#include <vector>

#include "platform/core/wintypes.h"

class App;

// The files the command line names: the whole line when it is one existing file, otherwise each
// argument that does not start with '-'.
std::vector<std::u16string> commandLineFiles(LPCWSTR cmdLine);
// Opens what the command line names: the whole line when it is one existing file, otherwise each argument
// that does not start with '-'. The first file becomes the document; each later one goes to a new
// process of the program.
void openCommandLineFiles(App& app, LPCWSTR cmdLine);
// True when the path's attributes can be read and are not exactly those of a plain folder.
bool fileExists(LPCWSTR path);
// The same files as absolute paths (relative ones taken from the current folder), for another copy.
std::vector<std::u16string> absoluteCommandLineFiles(LPCWSTR cmdLine);
// Makes the program's command line from its arguments. A single argument stands on the line as it
// is, which the rules above would split at its blanks when it names no file yet (a new document):
// such an argument goes on the line in quotes. One that holds a quote goes as it is.
void initProgramCommandLine(int argc, char** argv);
