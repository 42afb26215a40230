// The folder that holds the single-instance socket: the user's runtime folder when it is the user's
// own and closed to others ($XDG_RUNTIME_DIR/pennaro), else a folder of the user's own in the
// temporary folder ($TMPDIR or /tmp, pennaro-UID). Either is made with mode 0700 if missing and must
// then be a real folder (not a link), owned by the user, closed to others; a folder that fails any
// of these is not used, and the reason is given.
#pragma once

#include <string>

// The folder, or an empty string with `why` telling what was wrong with which folder.
std::string socketFolder(std::string* why);
// Checks one folder as above, making it if missing; false with `why`.
bool ownPrivateFolder(const std::string& path, std::string* why);
