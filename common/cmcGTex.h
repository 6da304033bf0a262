#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/cmcGTexBase.h"

// The main text table: captions, messages, layouts and value lists.
class cmcGTex : public cmcGTexBase
{
public:
    // An in-memory source, one element a line without its line end.
    // 1, or 0 when a source is already set.
    int SetArray(std::vector<std::string> lines) { return SetArraySource(std::move(lines)); }
    std::string GetFirstLine(std::string_view name) { return GetText(name, 0); }
};

// Created by main() before the main frame, which names its file; null before.
extern cmcGTex* gGTex;
