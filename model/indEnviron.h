#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/cmcRecent.h"

class InstanceLock;
class QSettings;

// Names the series' environment is constructed with.
#if PRQX_SERIES == 2
inline constexpr const char* indMutexName = "Velk PR-5200QX APP Exclusive Mutex";
inline constexpr const char* indSettingsKey = "Software\\Velk\\PR-5200QX";
#else
inline constexpr const char* indMutexName = "Velk PR-52QX APP Exclusive Mutex";
inline constexpr const char* indSettingsKey = "Software\\Velk\\PR-52QX";
#endif

// Where the environment keeps its files and what it knows of the screen.
// Empty folders mean the user's own settings, the machine-wide settings and
// the user's runtime folder; tests point all three at a temporary folder.
struct indEnvironSetup {
    std::string userRoot;   // folder of <organisation>/<application>.ini
    std::string systemRoot; // the same for the machine-wide owner information
    std::string lockFolder;
    std::string defaultsFile; // shipped defaults of settings the user has not set
    int screenWidth = 1024;   // screen size in pixels for the default window bounds
    int screenHeight = 768;
};

// The programming program's environment: decides whether this process is the
// first instance of its series and, in the first instance only, loads the
// user's settings at start and writes them back at exit. The settings are
// plain fields that the rest of the program reads and changes directly.
class indEnviron
{
public:
    // Fixed validity marker of stored settings (value KVR).
    static constexpr int32_t MarkerValue = 0x52510102;

    indEnviron(const std::string& mutexName, const std::string& settingsKey,
               const std::string& ownerKey, const indEnvironSetup& setup = {});
    ~indEnviron();
    indEnviron(const indEnviron&) = delete;
    indEnviron& operator=(const indEnviron&) = delete;

    int IsFirstInstance() const { return FirstInstance; }
    // Why the single-instance lock could not be made; "" for the first instance and
    // when another copy holds the lock.
    const std::string& InstanceError() const;
    void SetDefaults();
    void Load();
    void Save();

    std::unique_ptr<cmcRecent> Recent;
    int32_t Marker = 0;
    int32_t FontSizePercentage = 100; // sheet font size, 25..1000
    int32_t ToolbarVisible = 1;
    int32_t ComPort = 1;      // COM1 = 1
    int32_t ComSpeedHigh = 1; // clone at the higher line speed
    std::string CurrentDirectory;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0; // main window's normal bounds
    int32_t SplitterV = 200;                          // tree panel width
    uint8_t ModelType = 1;                            // 0 MPT, 1 CPS, 2 FWD
    std::string UserName, CompanyName, SerialNumber;  // owner information, About box only
    int32_t Defaulted = 0; // 1 when this run started from the defaults (first start)
    // Lower-case word that enters the maker mode ("/" + word on the command
    // line); "Setup/MakerWord" of the user's settings, else of the shipped
    // defaults; empty: the mode cannot be entered.
    std::string MakerWord;

private:
    std::unique_ptr<QSettings> OpenSettings(bool system) const;
    bool LoadUser();
    void LoadOwner();
    void LoadMakerWord();

    std::string MutexName;
    std::string SettingsKey;
    std::string OwnerKey;
    indEnvironSetup Setup;
    int FirstInstance = 0;
    std::unique_ptr<InstanceLock> Mutex;
};

// The program's environment, created first of all globals in main().
extern indEnviron* gEnviron;
