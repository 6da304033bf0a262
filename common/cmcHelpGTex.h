#pragma once
#include "common/cmcGTexBase.h"

// The help text table: help file name, topics and context texts.
class cmcHelpGTex : public cmcGTexBase
{
};

// Created by main() after gGTex; the main frame names its file.
extern cmcHelpGTex* gHelpGTex;
