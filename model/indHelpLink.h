#pragma once
#include <string>
#include <string_view>

// The help file is HTML: every help context has a topic anchored
// id="context-<n>", n the decimal context number. The program opens the file
// at that anchor; whoever writes the file uses this same name.
std::string indHelpAnchor(int context);

// The anchor the help file opens at for a help command (indHelpContextPopup
// or indHelpFinder) and context; empty for the contents and for context 0,
// which no topic carries.
std::string indHelpFragment(int command, int context);

// The title of the topic at the anchor, as the help file's text shows it: the
// text of the element that carries id="<anchor>", without inner tags, with
// runs of white space as one blank and &amp; &lt; &gt; decoded. Empty when no
// element carries the anchor or its text is empty.
std::string indHelpTopicTitle(std::string_view html, std::string_view anchor);
