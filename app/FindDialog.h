// The find and replace dialog (modeless), the find commands of the search menu, and the go-to-line
// dialog.
#pragma once

#include "platform/ui/ui.h"

class App;

// Opens the dialog for finding, or for replacing too, seeded with the selection when it lies on
// one line; when it is open already it comes to the front in that form.
void openFindDialog(App& app, bool replace);
// Finds the next (previous) match of the pattern last looked for; without one it opens the dialog.
void findAgain(App& app, bool backward);
// Asks for a line number and goes there.
void goToLineDialog(App& app);
// Hands a message of the loop to the find dialog while it is open; true when the dialog took it.
bool findDialogMessage(App& app, MSG& msg);
