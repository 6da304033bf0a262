#pragma once

// Gives the converters the window layer's popups: the list drop-down and the
// display text editor.
void cuiInstallPopups();
