#pragma once
// The programming program's globals and main form in this test process,
// reading the shipped overlays and initial images, with settings, instance
// lock and message boxes of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/Frmmain.h"
#include "common/cmcTask.h"
#include "model/indEnviron.h"
#include "platform/MessageService.h"
#include "ui/cuiMain.h"
#include "ui/model/indMain.h"

inline std::string ShippedDataFolder()
{
    const char* data = std::getenv("PRQX_TEST_DATA");
#if PRQX_SERIES == 2
    return std::string(data ? data : "") + "/series2/";
#else
    return std::string(data ? data : "") + "/series1/";
#endif
}

class ProgramFixture : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    indEnvironSetup setup;
    plat::ScriptedMessages boxes{plat::IdOk};
    std::unique_ptr<plat::ScopedMessageService> useBoxes;
    TForm1* form = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_NE(std::getenv("PRQX_TEST_DATA"), nullptr);
        setup.userRoot = (dir.path() + "/user").toStdString();
        setup.systemRoot = (dir.path() + "/system").toStdString();
        setup.lockFolder = dir.path().toStdString();
        useBoxes = std::make_unique<plat::ScopedMessageService>(boxes);
        cuiMain::SetProgramFolder(ShippedDataFolder());
    }

    void TearDown() override
    {
        Stop();
        cuiMain::SetProgramFolder("");
    }

    // Settings as an earlier run left them.
    void Store(const std::function<void(indEnviron&)>& change)
    {
        indEnviron env(indMutexName, indSettingsKey, indSettingsKey, setup);
        change(env);
    }

    void StoreBounds(int left, int top, int width, int height, int splitter = 200)
    {
        Store([=](indEnviron& e) {
            e.Left = left;
            e.Top = top;
            e.Width = width;
            e.Height = height;
            e.SplitterV = splitter;
        });
    }

    void Start()
    {
        frmmainCreateGlobals(setup);
        form = new TForm1;
    }

    void Stop()
    {
        if (!gMain) return;
        if (form && form->isVisible()) form->close();
        frmmainDestroyGlobals();
        delete form;
        form = nullptr;
        // No event loop deletes the tasks the program released; the program
        // frees them at exit the same way.
        cmcTask::FreeReleased();
    }

    QString SettingsFile() const
    {
        return QString::fromStdString(setup.userRoot) + "/Velk/" +
               QString::fromStdString(indSettingsKey).section('\\', 2) + ".ini";
    }
};
