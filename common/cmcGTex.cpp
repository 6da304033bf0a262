/*
 * Defines the global main text table pointer, null until main() sets it.
 */
#include "common/cmcGTex.h"

cmcGTex* gGTex = nullptr;
