/*
 * Names help anchors and reads topic titles from the help HTML by plain string search, without an
 * HTML parser. A title is the text of the first opening tag that carries the anchor's id, up to
 * the first closing tag of the same name.
 */
#include "model/indHelpLink.h"

#include <cctype>
#include <utility>

#include "model/indCellHost.h"

namespace
{

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The help file's writer escapes only these three characters in its texts.
std::string DecodeEntities(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}};
    std::string out;
    // Scanning moves past each decoded entity, so "&amp;lt;" becomes "&lt;" and is not decoded
    // twice; unknown entities stay as they are.
    for (size_t i = 0; i < text.size();) {
        bool decoded = false;
        for (const auto& [entity, c] : kEntities) {
            if (text.substr(i, entity.size()) == entity) {
                out += c;
                i += entity.size();
                decoded = true;
                break;
            }
        }
        if (!decoded) out += text[i++];
    }
    return out;
}

} // namespace

std::string indHelpAnchor(int context)
{
    return "context-" + std::to_string(context);
}

std::string indHelpFragment(int command, int context)
{
    // Only the context popup command gets a fragment; any other command, and any context of 0 or
    // below, gets an empty one.
    if (command != indHelpContextPopup || context <= 0) return {};
    return indHelpAnchor(context);
}

std::string indHelpTopicTitle(std::string_view html, std::string_view anchor)
{
    if (anchor.empty()) return {};
    // The leading blank keeps ids such as "xid" from matching, but an id written with single
    // quotes or after a tab is not found.
    const std::string attribute = " id=\"" + std::string(anchor) + "\"";
    for (size_t at = html.find(attribute); at != std::string_view::npos;
         at = html.find(attribute, at + 1)) {
        // Only an attribute inside an opening tag names the element.
        const size_t open = html.rfind('<', at);
        // A '>' between the last '<' and the match means the text is not inside a tag, so the
        // search goes on.
        if (open == std::string_view::npos || html.find('>', open) < at) continue;
        size_t nameEnd = open + 1;
        // The tag name is the run of letters and digits after '<': "<h2 id=...>" gives "h2". A
        // name that is empty, as in "<!--", skips this match.
        while (nameEnd < at && std::isalnum(static_cast<unsigned char>(html[nameEnd])))
            ++nameEnd;
        // The first '>' after the attribute ends the opening tag.
        const size_t start = html.find('>', at);
        if (nameEnd == open + 1 || start == std::string_view::npos) continue;
        const std::string close = "</" + std::string(html.substr(open + 1, nameEnd - open - 1));
        // The first close of the same name ends the text, so an inner element of that name cuts
        // the title short. A missing close ends the search with an empty result; later matches are
        // not tried.
        const size_t end = html.find(close, start);
        if (end == std::string_view::npos) return {};
        std::string text;
        bool inTag = false;
        // White space runs collapse to one blank, and text inside inner tags is dropped: "  Call
        // <b>\n set</b> " gives "Call set" once the trailing blank goes.
        for (size_t i = start + 1; i < end; ++i) {
            const char c = html[i];
            if (c == '<') inTag = true;
            if (!inTag) {
                if (!IsSpace(c))
                    text += c;
                else if (!text.empty() && text.back() != ' ')
                    text += ' ';
            }
            if (c == '>') inTag = false;
        }
        if (!text.empty() && text.back() == ' ') text.pop_back();
        return DecodeEntities(text);
    }
    return {};
}
