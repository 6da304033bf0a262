#pragma once
#include <string>

// The help file is HTML: every help context has a topic anchored
// id="context-<n>", n the decimal context number. The program opens the file
// at that anchor; whoever writes the file uses this same name.
std::string indHelpAnchor(int context);

// The anchor the help file opens at for a help command (indHelpContextPopup
// or indHelpFinder) and context; empty for the contents and for context 0,
// which no topic carries.
std::string indHelpFragment(int command, int context);
