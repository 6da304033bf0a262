#pragma once
// Start-up of the adjust utility and its settings.

#include <string>

class frmCom;

namespace start
{

// Creates the application and runs the utility.
int Main(int argc, char** argv);
// With the application in place: refuses a second running copy, builds the link layer
// and the main window, loads the settings, starts the 50 ms heartbeat and runs the
// window until it closes. The lock folder "" is the user's runtime folder.
int Run(const std::string& lockFolder = "");

// The main window reads its options through the port form's settings file; the port
// form saves them itself when the window closes.
void LoadSettings(frmCom& com);

// Texts of the refusal of a second copy, and of a lock that could not be made.
extern const char* const kAlreadyRunning;
extern const char* const kUnchecked;

} // namespace start
