// Every overlay key the program asks for must be in the overlay files that
// ship with its series: a missing key ends the program at run time, so this
// test is what keeps the shipped program alive while code and texts grow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"

#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"

namespace fs = std::filesystem;

namespace
{

#if PRQX_SERIES == 2
const char* const kSeriesDir = "series2";
const char* const kTextOverlay = "PR5200QX.OVL";
const char* const kHelpOverlay = "PR52VQXH.OVL";
#else
const char* const kSeriesDir = "series1";
const char* const kTextOverlay = "PR52QX.OVL";
const char* const kHelpOverlay = "PR52QXH.OVL";
#endif

fs::path DataDir()
{
    const char* d = std::getenv("PRQX_TEST_DATA");
    return d ? fs::path(d) : fs::path();
}

// Entry name -> its lines up to the next line that begins with '#'.
using Overlay = std::map<std::string, std::vector<std::string>>;

Overlay ReadOverlay(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    Overlay ovl;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.size() < 2 || l[0] != '#') continue;
        std::vector<std::string>& body = ovl[l.substr(1)];
        for (size_t k = i + 1; k < lines.size() && (lines[k].empty() || lines[k][0] != '#'); ++k)
            body.push_back(lines[k]);
        if (l == "#End_Of_Ovl") break;
    }
    return ovl;
}

struct Use {
    std::string key;
    std::string where;
    bool help;
};

// Whole string literals that name overlay entries, from the program's sources.
// A key of the help overlay is written on the line that reads gHelpGTex.
std::vector<Use> KeysAskedFor(const fs::path& root)
{
    std::vector<std::string> dirs = {"common", "ui", "model", "app"};
#if PRQX_SERIES == 2
    dirs.push_back("model/series2");
#endif
    static const std::regex literal("\"((?:GI_|CellModel_)[A-Za-z0-9_]*)\"");
    std::vector<Use> uses;
    for (const std::string& d : dirs) {
        fs::path dir = root / d;
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(e.path());
            int no = 0;
            for (std::string line; std::getline(in, line);) {
                ++no;
                for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end;
                     ++m) {
                    std::string key = (*m)[1];
                    if (key.back() == '_') continue; // a prefix completed at run time
                    uses.push_back(
                        {key, d + "/" + e.path().filename().string() + ":" + std::to_string(no),
                         line.find("HelpGTex") != std::string::npos});
                }
            }
        }
    }
    return uses;
}

// A layout is named by its base: "<base>_BasicCell" with "<base>_Body"
// (menus, tree, tool bar) or "<base>_Cells" (sheets).
bool HasKeyOrLayout(const Overlay& ovl, const std::string& key)
{
    if (ovl.count(key)) return true;
    return ovl.count(key + "_BasicCell") && (ovl.count(key + "_Body") || ovl.count(key + "_Cells"));
}

class OverlayKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DataDir().empty()) << "PRQX_TEST_DATA is not set";
        dir = DataDir() / kSeriesDir;
        text = ReadOverlay(dir / kTextOverlay);
        help = ReadOverlay(dir / kHelpOverlay);
        ASSERT_TRUE(text.count("End_Of_Ovl")) << dir / kTextOverlay;
        ASSERT_TRUE(help.count("End_Of_Ovl")) << dir / kHelpOverlay;
    }
    fs::path dir;
    Overlay text, help;
};

TEST_F(OverlayKeys, EveryKeyTheCodeAsksForIsShipped)
{
    std::vector<Use> uses = KeysAskedFor(DataDir().parent_path());
    ASSERT_FALSE(uses.empty());
    for (const Use& u : uses) {
        const Overlay& ovl = u.help ? help : text;
        EXPECT_TRUE(HasKeyOrLayout(ovl, u.key))
            << u.key << " (asked for at " << u.where << ") is missing from "
            << (u.help ? kHelpOverlay : kTextOverlay);
    }
}

// Entries read by line number: fewer lines would read into the next entry or
// past the end of the file.
TEST_F(OverlayKeys, EntriesReadByLineNumberHaveEnoughLines)
{
    const std::map<std::string, size_t> minimum = {
        {"GI_App_InitialFile", 3},     // one file per model type
        {"GI_AppInd_Model", 4},        // model types and the radio's 2-bit type
        {"GI_Mess_CloneErr_Head", 18}, // one line per clone result code
        {"GI_Mess_CloneErr_Check", 6}, {"GI_Sys_Dialog_FOpen", 2}, // extension and filter
    };
    for (const auto& [key, n] : minimum) {
        ASSERT_TRUE(text.count(key)) << key;
        EXPECT_GE(text.at(key).size(), n) << key;
    }
}

TEST_F(OverlayKeys, InitialImagesNamedByTheOverlayShip)
{
    ASSERT_TRUE(text.count("GI_App_InitialFile"));
    for (size_t t = 0; t < 3; ++t) {
        const std::string name = text.at("GI_App_InitialFile").at(t);
        EXPECT_TRUE(fs::is_regular_file(dir / name)) << "model type " << t << ": " << name;
    }
}

// Cell lines may use shared attributes "($Name)", found under "CellModel_Name".
TEST_F(OverlayKeys, SharedCellAttributesReferredToExist)
{
    static const std::regex model("\\(\\$([A-Za-z0-9_]+)\\)");
    for (const auto& [name, lines] : text) {
        for (const std::string& l : lines) {
            for (std::sregex_iterator m(l.begin(), l.end(), model), end; m != end; ++m)
                EXPECT_TRUE(text.count("CellModel_" + std::string((*m)[1])))
                    << "CellModel_" << (*m)[1] << " used in " << name;
        }
    }
}

// The layouts the main window builds from, parsed as the views parse them: a
// cell or category name unknown to this series would end the program.
TEST_F(OverlayKeys, LayoutsOfTheMainWindowParseWithThisSeriesCellNames)
{
    cmcGTex table;
    table.SetFile((dir / kTextOverlay).string());
    cmcGTex* const saved = gGTex;
    gGTex = &table;
    struct Layout {
        const char* name;
        bool depthMarked; // "  +item" lines of menus and the tree
    };
    for (const Layout& l : {Layout{"GI_Menu_Main", true}, Layout{"GI_Tree_Main", true},
                            Layout{"GI_ToolBar_Main", false}, Layout{"GI_PMenu_NoItem", true}}) {
        cmcCellObj basic;
        basic.Parse(table.GetText(std::string(l.name) + "_BasicCell", 0), nullptr, nullptr);
        const std::vector<std::string>& body = text.at(std::string(l.name) + "_Body");
        EXPECT_FALSE(body.empty()) << l.name;
        for (const std::string& line : body) {
            const size_t plus = line.find('+');
            if (l.depthMarked) {
                EXPECT_NE(plus, std::string::npos) << l.name << ": " << line;
            }
            cmcCellObj cell;
            cell.Parse(l.depthMarked && plus != std::string::npos ? line.substr(plus + 1) : line,
                       nullptr, &basic);
            EXPECT_FALSE(cell.GetDispText().empty()) << l.name << ": " << line;
        }
    }
    // Check cells name the tree nodes they mark.
    for (const std::string& line : text.at("GI_WarningCheckList")) {
        cmcCellObj cell;
        cell.Parse(line, nullptr, nullptr);
        EXPECT_FALSE(cell.RefText.empty()) << line;
    }
    cmcCellObj form;
    form.Parse(table.GetText("GI_Form_Main_BasicCell", 0), nullptr, nullptr);
    EXPECT_NE(form.Font, nullptr);
    gGTex = saved;
}

} // namespace
