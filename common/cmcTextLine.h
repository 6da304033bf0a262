#pragma once
#include <cstdio>
#include <string>

// Reads one line as a text-mode read on the files' home system does: at most
// maxChars characters (a longer line comes as several), its line feed kept,
// and CR LF read as LF so files from either system read alike. False at the
// end of the file or on a read error.
bool cmcReadTextLine(std::FILE* f, std::string& line, int maxChars);
