#pragma once
#include <string>

#include "common/cmcGTex.h"

// One level of a layout whose lines give their depth by the characters
// before the first '+' (menus and the tree): from line first on, each line of
// this level is added under parent by add(parent, line), which answers the
// new node; a deeper line starts the children of the node added last; a
// shallower line or one beginning with '#' ends the level. Answers the lines used.
template <class Node, class Add>
int cuiAddDepthLines(cmcGTex& texts, const std::string& entry, int first, Node parent, Add&& add)
{
    size_t level = 0;
    Node last{};
    int k = first;
    for (;;) {
        const std::string line = texts.GetText(entry, k);
        if (!line.empty() && line[0] == '#') break;
        const size_t plus = line.find('+');
        const size_t depth = plus == std::string::npos ? line.size() : plus;
        if (k == first) {
            level = depth;
        } else if (depth > level) {
            k += cuiAddDepthLines(texts, entry, k, last, add);
            continue;
        } else if (depth < level) {
            break;
        }
        last = add(parent, line);
        ++k;
    }
    return k - first;
}
