// Random letters for names that no one else may guess (temporary and recovery files).
#pragma once

#include <functional>
#include <string>

// `length` letters and digits from the system's random source.
std::string randomLetters(size_t length = 12);
// Test hook: the next names come from `hook` (null: from the system again).
void setRandomLettersHook(std::function<std::string()> hook);
