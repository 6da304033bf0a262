#pragma once
#include <string>
#include <vector>

#include "common/cmcEeprom.h"

// Lines of the debug compare: "AAAA : SS -> CC" for every address where the
// snapshot's byte SS differs from the current byte CC, in address order; the
// single line "Not match size !" when the two images differ in size.
std::vector<std::string> cuiDebugCompareLines(const cmcEeprom& snapshot, const cmcEeprom& image);
