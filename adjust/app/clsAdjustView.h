#pragma once
// The main window as the adjust operations drive it: its lists, labels, buttons,
// panels and measures. The main window implements it; tests use a fake.

#include "adjust/app/clsAdjustLayout.h"
#include "adjust/link/clsCmcMainWindowLink.h"

#include <string>

class AdjListBox;

class clsAdjustView : public clsCmcMainWindowLink
{
public:
    virtual AdjListBox& ConsoleList() = 0;
    // 0: A/D, 1: D/A.
    virtual AdjListBox& ReadoutList(int index) = 0;
    virtual void ProgressCaption(const std::string& text) = 0;
    virtual void ButtonCaption(int index, const std::string& text) = 0;
    virtual void ButtonEnabled(int index, bool enabled) = 0;
    // Enter and Escape press the button.
    virtual void ButtonDefaultCancel(int index, bool on) = 0;
    virtual void FocusButton(int index) = 0;
    virtual bool PanelVisible(int index) const = 0;
    virtual void PanelVisible(int index, bool visible) = 0;
    virtual void FocusConsole() = 0;
    virtual void DispParaText(const std::string& text) = 0;
    virtual void Beep() = 0;

    // Measures in twips.
    virtual void ScreenSize(double& width, double& height) const = 0;
    virtual void SizeWindow(const AdjRect& bounds) = 0;
    virtual AdjLayoutInput LayoutMeasures() const = 0;
    virtual void ApplyLayout(const AdjLayout& layout) = 0;
};
