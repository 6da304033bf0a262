#pragma once
#include <cstdint>
#include <string_view>

#include "common/cmcHash.h"

// A colour value: 0x00BBGGRR, or cmcColorSystem plus a system colour index.
using cmcColor = uint32_t;
inline constexpr cmcColor cmcColorSystem = 0x80000000;
inline constexpr cmcColor cmcColorWindowText = cmcColorSystem + 8;

// Colour names of the cell attributes; created empty at start-up and filled
// on the first lookup.
extern cmcHash* gColorHash;
void cmcColorHashCreate();
void cmcColorHashDestroy();

// 0 and the colour written when the name is known (exact spelling), else 1.
int cmcStrToColor(std::string_view name, cmcColor& color);
