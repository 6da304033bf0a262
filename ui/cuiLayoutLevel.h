#pragma once
#include <functional>
#include <string>

class cmcGTex;

// One level of a layout whose lines are "<depth characters>+<cell item>"
// (the tree and the menus), read from line `first` of the entry up to the
// first line beginning with '#': add() gets the item of every line of this
// level, addDeeper() the number of a deeper line, answering how many lines
// the deeper level used; a shallower line ends the level. Answers the lines used.
int cuiAddLayoutLevel(cmcGTex& texts, const std::string& entry, int first,
                      const std::function<void(const std::string& item)>& add,
                      const std::function<int(int line)>& addDeeper);
