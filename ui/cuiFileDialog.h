#pragma once
#include <functional>
#include <optional>
#include <string>

class QWidget;

// The open and save dialogs of the file commands. Tests answer them through a
// handler in place of the modal dialog.
class cuiFileDialog
{
public:
    struct Request {
        bool save = false;
        std::string defaultExt; // without the dot
        std::string filter;     // "Description|patterns|Description|patterns"
        std::string folder;     // where the dialog starts
        std::string fileName;   // proposed name
    };
    using Handler = std::function<std::optional<std::string>(const Request&)>;

    // The chosen path; nothing when the user cancelled.
    static std::optional<std::string> Run(QWidget* owner, const Request& request);
    // Answers every dialog until reset with nullptr.
    static void SetHandler(Handler handler);
};
