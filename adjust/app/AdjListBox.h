#pragma once
// A list box as the adjust operations write into it: lines of text by index.
// The main window adapts its list widgets; tests keep the lines in memory.

#include <string>

class AdjListBox
{
public:
    virtual ~AdjListBox() = default;

    virtual void Clear() = 0;
    virtual void AddItem(const std::string& text) = 0;
    virtual int ListCount() const = 0;
    // Replaces the text of an existing line.
    virtual void SetLine(int index, const std::string& text) = 0;
};
