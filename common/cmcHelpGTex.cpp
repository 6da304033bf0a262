/*
 * Defines the global help text table pointer, which starts out null.
 */
#include "common/cmcHelpGTex.h"

cmcHelpGTex* gHelpGTex = nullptr;
