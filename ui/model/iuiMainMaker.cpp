// The maker mode: entered by the command-line switch or by the word typed
// into the About box; it keeps the maker's tree nodes and shows its panel.
#include <QCoreApplication>
#include <QFontMetrics>
#include <algorithm>
#include <cctype>

#include "common/cmcGTex.h"
#include "model/indEnviron.h"
#include "platform/MessageService.h"
#include "ui/cuiStatusBar.h"
#include "ui/model/indMain.h"

namespace
{

// The last characters typed into any About box of this run.
std::string gTyped;

// The cast to unsigned char keeps tolower defined for bytes above 127.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

int indMain::ConfirmMakerMode()
{
    return plat::ShowMessage({gGTex->GetText("GI_Sys_AppTitle", 0),
                              cmcGTexJoinLines(*gGTex, "GI_Mess_Maker_Caution"),
                              plat::MsgIcon::Warning, plat::MsgButtons::OkCancel});
}

void indMain::EnterMakerMode()
{
    // Entering again does nothing, and a cancel leaves maker mode off.
    if (MakerMode) return;
    if (ConfirmMakerMode() != plat::IdOk) return;
    MakerMode = 1;
    BuildTree();
    MakerStatusText = gGTex->GetText("GI_StatusPanel_Maker", 0);
    if (!StatusBarWidget) return;
    // The panel goes in just before the last one, or at index 0 on a bar without panels.
    const int last = std::max(StatusBarWidget->PanelCount() - 1, 0);
    const QFontMetrics metrics(StatusBarWidget->font());
    StatusBarWidget->InsertPanel(
        last, metrics.horizontalAdvance(QString::fromUtf8((MakerStatusText + "XX").c_str())), true);
    // The remembered index is how DrawStatusPanel recognises the maker panel.
    MakerStatusPanel = last;
    StatusBarResize(*StatusBarWidget);
}

void indMain::ScanCommandLine(const std::vector<std::string>& args)
{
    const std::string& word = gEnviron->MakerWord;
    // An empty word turns the command-line switch off.
    if (word.empty()) return;
    for (const std::string& arg : args)
        if (Lower(arg) == "/" + word) EnterMakerMode();
}

void indMain::AboutKeyPress(QObject* sender, char key)
{
    cuiMain::AboutKeyPress(sender, key);
    const std::string& word = gEnviron->MakerWord;
    gTyped += static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
    // Only the last word.size() characters are kept; with a four-letter word, a fifth key drops
    // the oldest one, so the word matches wherever it ends the typing.
    if (gTyped.size() > word.size()) gTyped.erase(0, gTyped.size() - word.size());
    if (!word.empty() && gTyped == word) EnterMakerMode();
}

void indMain::ScanProgramArguments()
{
    std::vector<std::string> args;
    for (const QString& arg : QCoreApplication::arguments())
        args.push_back(arg.toStdString());
    ScanCommandLine(args);
}
