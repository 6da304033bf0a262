#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/cmcBuff.h"

// Whether the byte opens a double-byte character. Our texts are UTF-8, where
// no byte of a multi-byte character is an ASCII separator, so this answers
// false; the double-byte-aware parsers still ask it so the rule stays in one
// place.
bool cmcIsLeadByte(unsigned char c);

// Field n (from 0) of the text split at the separator (or at any character of
// the set); nothing when the text has fewer fields or is null. Field 0 of an
// empty text is "".
std::optional<std::string> cmcStrField(std::string_view text, char separator, int n);
std::optional<std::string> cmcStrField(const char* text, char separator, int n);
std::optional<std::string> cmcStrFieldAny(std::string_view text, std::string_view separators,
                                          int n);
std::optional<std::string> cmcStrFieldAny(const char* text, std::string_view separators, int n);

// First character that is neither blank nor tab.
const char* cmcSkipBlanks(const char* text);
std::string_view cmcSkipBlanks(std::string_view text);

// Removes leading and trailing blanks and tabs, in place.
std::string& cmcStrTrim(std::string& text);
// Removes every blank and tab, in place.
std::string& cmcStrRemoveBlanks(std::string& text);

// Copy of the text; null gives "".
std::string cmcStrDup(const char* text);
// The first n characters of the text (fewer when it is shorter); null gives "".
std::string cmcStrNDup(const char* text, int n);

// Value of a hexadecimal digit (0-9, a-f, A-F), else -1.
int cmcHexDigit(char c);

// Hexadecimal digits two to a byte, high nibble first; other characters are
// skipped and a lone last digit becomes the high nibble of a last byte.
cmcBuff cmcHexStrToBuff(std::string_view text);

// 0x20..0x7E.
bool cmcIsPrintable(int c);

// The format's "%s" take the texts in order ("" once they run out); "%%" is a
// percent sign. Any other '%' stays as written.
std::string cmcStrFillFormat(const std::string& format, const std::vector<std::string>& texts);
