// Text from outside (a paste, a drop, an input method) with its line ends as the Document keeps
// them: CR LF and a lone CR become LF.
#pragma once

#include <string>
#include <string_view>

std::u16string withLfBreaks(std::u16string_view text);
