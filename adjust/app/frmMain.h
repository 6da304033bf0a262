#pragma once
// The adjust utility's main window: the console, the readout lists, the parameter
// display, three buttons, the port menus, the keys of the console, the periodic task
// and the one error message of the link.

#include "adjust/app/AdjListWidget.h"
#include "adjust/app/clsAdjustView.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QShortcut;
class clsCmcQdx3Sequence;
class clsCmcRadio;
class clsIndOp_RigR71N;
class frmCom;

class frmMain : public QMainWindow, public clsAdjustView
{
public:
    frmMain(frmCom& com, clsCmcQdx3Sequence& seq, clsCmcRadio& radio);
    ~frmMain() override;

    int16_t ComPortNo() const { return comPortNo_; }
    void ComPortNo(int16_t portNo);
    int16_t ComAutoRelease() const { return comAutoRelease_; }
    void ComAutoRelease(int16_t seconds);

    // clsCmcMainWindowLink
    void task() override;
    void MsgBoxCloneErr(clsCmcQdx3Sequence& seq) override;
    void saveData(clsCmcProfileIO& objProf) override;
    void loadData(clsCmcProfileIO& objProf) override;

    // The link error message for the port form's flags, the driver's last error and
    // the sequencer's error; CR LF between lines. `openError` says which device the
    // port number stands for and why it did not open.
    static std::string CloneErrText(bool cannotOpen, int16_t comPortNum, bool overflow,
                                    int16_t driverError, int16_t sequenceError,
                                    const std::string& openError = "");

    clsIndOp_RigR71N& ops() { return *ops_; }

    // Controls, by their names in the window.
    std::array<QPushButton*, 3> cmd00{};
    std::array<QGroupBox*, 4> fra01{};
    QLabel* lblTitle = nullptr;
    QLabel* lblProgress = nullptr;
    QListWidget* lboConsole = nullptr;
    std::array<QListWidget*, 2> lbo01{};
    QPlainTextEdit* txtDispPara = nullptr;
    QLabel* lblComBusy = nullptr;
    std::array<QFrame*, 2> linSepa{};
    std::array<QAction*, 5> mnuOptSelCom{}; // 1 to 4
    std::array<QAction*, 6> mnuOptionSelAutoRelease{};
    QAction* mnuFileExit = nullptr;

    // clsAdjustView
    AdjListBox& ConsoleList() override { return consoleList_; }
    AdjListBox& ReadoutList(int index) override { return index == 0 ? adList_ : daList_; }
    void ProgressCaption(const std::string& text) override;
    void ButtonCaption(int index, const std::string& text) override;
    void ButtonEnabled(int index, bool enabled) override;
    void ButtonDefaultCancel(int index, bool on) override;
    void FocusButton(int index) override;
    bool PanelVisible(int index) const override;
    void PanelVisible(int index, bool visible) override;
    void FocusConsole() override;
    void DispParaText(const std::string& text) override;
    void Beep() override;
    void ScreenSize(double& width, double& height) const override;
    void SizeWindow(const AdjRect& bounds) override;
    AdjLayoutInput LayoutMeasures() const override;
    void ApplyLayout(const AdjLayout& layout) override;

    // Twips and pixels at the window's logical resolution.
    int pxX(double twips) const;
    int pxY(double twips) const;
    double twipsX(int px) const;
    double twipsY(int px) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void formLoad();
    void formResize();
    void updateChecks();
    void typedOnButton(const QString& text);

    frmCom& com_;
    clsCmcQdx3Sequence& seq_;
    clsCmcRadio& radio_;
    int16_t comPortNo_ = 0;
    int16_t comAutoRelease_ = 0;
    std::string keyBuffer_;
    bool allOver_ = false;
    QWidget* central_ = nullptr;
    AdjListWidget consoleList_{nullptr};
    AdjListWidget adList_{nullptr};
    AdjListWidget daList_{nullptr};
    std::array<QShortcut*, 3> defaultKeys_{};
    std::unique_ptr<clsIndOp_RigR71N> ops_;
};
