// Splitting a command line (as handed over between copies of the program) into its arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits `line` at blanks (U+0020 only). A double quote that starts an argument groups the units up
// to the next double quote (or the end); the quotes are not part of the argument.
std::vector<std::u16string> splitCommandLine(std::u16string_view line);
