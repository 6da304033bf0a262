#pragma once

// Gives the converters the window layer's popups: the list drop-down, the
// display text editor and the character pattern editor.
void cuiInstallPopups();
