#pragma once
#include <QPointer>
#include <QWidget>
#include <string>

class QPushButton;
class cmcGTex;
class cuiImageList;
class cuiSheet;

// A read-only sheet in a small dialog with one button. The owner stays
// disabled while it is open; the object lives exactly as long as its form.
class cuiInformation
{
public:
    cuiInformation(QWidget* owner, const std::string& caption, cmcGTex* texts,
                   const std::string& sheetName, cuiImageList* images);
    ~cuiInformation();
    cuiInformation(const cuiInformation&) = delete;
    cuiInformation& operator=(const cuiInformation&) = delete;

    QWidget* Form() const { return form; }
    cuiSheet* Sheet() const { return sheet; }
    QPushButton* Button() const { return button; }
    void Release();

private:
    QWidget* owner;
    QPointer<QWidget> ownerFocus;
    QWidget* form;
    cuiSheet* sheet = nullptr;
    QPushButton* button = nullptr;
    bool released = false;
};
