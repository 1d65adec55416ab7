#include "platform/panels/panel_libraries.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

using panels::PanelLibraries;

TEST(PanelLibraries, FileNamesFollowTheWindowsNames) {
    EXPECT_EQ(panels::PanelLibraryFileName("ofkb.dll"), "libofkb.so");
    EXPECT_EQ(panels::PanelLibraryFileName("ONAME.DLL"), "liboname.so");
    EXPECT_EQ(panels::PanelLibraryFileName("OnKey9x.dll"), "libonkey9x.so");
    EXPECT_EQ(panels::PanelLibraryFileName("KesELog.dll"), "libkeselog.so");
}

TEST(PanelLibraries, WithoutLibrariesEveryFeatureIsOffAndCallsDoNothing) {
    testsupport::TempDir empty;
    for (bool load : {false, true}) {
        PanelLibraries p;
        if (load) p.Load(empty.path());
        EXPECT_FALSE(p.hasKeepAlive() || p.hasPlaceName() || p.hasEventLog() || p.hasFunctionKeyboard() ||
                     p.hasCamera() || p.hasKeypad(1) || p.hasKeypad(2));
        p.SetApplicationWindow(1);
        p.KeepAlive(1);
        p.PutLimit(1, 2, 3, 4, 50000);
        p.PutCursor(1, 2);
        p.PutActive(3);
        p.PutLogMessage("x");
        p.FunctionKeyboardPutString("TA,1");
        p.CameraPutCmd(2);
        p.CameraPutCurObj("x");
        p.KeypadPutLeds(1, 0);
        p.KeypadPutLeds(3, 0);  // no such keypad
        std::int32_t lat = 7, lon = 8;
        EXPECT_FALSE(p.GetMark(lat, lon));
        EXPECT_EQ(lat, 7);
        EXPECT_EQ(p.GetActive() + p.FunctionKeyboardStatus() + p.FunctionKeyboardCommand() + p.CameraStatus() +
                      p.CameraError() + p.KeypadStatus(1) + p.KeypadKey(2),
                  0);
        std::string fov = "old";
        EXPECT_EQ(p.CameraFieldOfView(fov), 0);
        EXPECT_TRUE(fov.empty());
    }
}

TEST(PanelLibraries, MissingEntriesSwitchOffOnlyTheirFeature) {
    PanelLibraries p;
    p.Load(FAKE_PANEL_DIR);
    EXPECT_FALSE(p.hasKeepAlive());  // _SHnd1 missing, though _S4UB is there
    EXPECT_FALSE(p.hasPlaceName());  // no library at all
    EXPECT_TRUE(p.hasEventLog());
    EXPECT_TRUE(p.hasFunctionKeyboard());
    EXPECT_FALSE(p.hasCamera());  // no _ONN3PutCmd
    EXPECT_TRUE(p.hasKeypad(1));
    EXPECT_FALSE(p.hasKeypad(2));  // no _OKKB2GetStat

    EXPECT_EQ(p.FunctionKeyboardStatus(), 2);
    p.FunctionKeyboardPutString("TA,12");
    EXPECT_EQ(p.FunctionKeyboardCommand(), (1 << 16) | 5);
    EXPECT_EQ(p.FunctionKeyboardCommand(), 0);

    EXPECT_EQ(p.KeypadStatus(1) & 0xFF, 4);
    p.KeypadPutLeds(1, 0x15);
    EXPECT_EQ(p.KeypadKey(1), 0x15);
    EXPECT_EQ(p.KeypadKey(2), 0);    // its reader exists, its feature does not
    EXPECT_EQ(p.CameraStatus(), 0);  // likewise the camera's status entry

    p.PutLogMessage("file 001: dr.log");
    void* log = dlopen((std::string(FAKE_PANEL_DIR) + "/libkeselog.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(log, nullptr);
    EXPECT_STREQ(static_cast<const char*>(dlsym(log, "fake_last_message")), "file 001: dr.log");
    dlclose(log);  // drops only this test's reference

    p.Load("/nonexistent");  // a second load changes nothing
    EXPECT_TRUE(p.hasFunctionKeyboard());
}
