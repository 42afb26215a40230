// The program's resources: menus, menu-bar description, accelerators, strings, the About dialog and the icon.
#pragma once

// Registers every resource of the program; called once before the first window is created. Returns false
// when the resource registry refuses the table.
bool registerPennaroResources();
