// The main menu, licence and options screens, built from test pictures of
// known colours and driven by mouse and keys: what they draw and which flow
// requests they make, in order.
#include "FlowRecorder.h"
#include "InstallMenuScreen.h"
#include "LicenseScreen.h"
#include "OptionsScreen.h"
#include "PlayScreen.h"
#include "ProgramStrings.h"
#include "UiTestSupport.h"

#include "CheckBox.h"
#include "EditField.h"
#include "TextView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr Bgr kBackground{40, 30, 20};
constexpr Bgr kHighlight{0, 220, 255};

// Writes a solid 24-bit picture into the test media folder.
void picture(const std::string& name, int width, int height, Bgr colour)
{
    writeFile(testMediaFolder() + "\\" + name, tgaBytes(width, height, colour));
}

// A 32-bit picture: left half opaque `colour`, right half fully transparent.
void halfTransparent(const std::string& name, int width, int height, Bgr colour)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool opaque = x < width / 2;
            bytes += static_cast<char>(colour.b);
            bytes += static_cast<char>(colour.g);
            bytes += static_cast<char>(colour.r);
            bytes += static_cast<char>(opaque ? 255 : 0);
        }
    writeFile(testMediaFolder() + "\\" + name, bytes);
}

class Screens : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        for (const char* back : {"back_install.tga", "back_license.tga", "back_options.tga"})
            picture(back, 550, 440, kBackground);
        for (const char* h : {"text_install_install.tga", "text_install_readme.tga", "text_install_manual.tga",
                              "text_install_exit.tga"})
            picture(h, 200, 15, kHighlight);
        for (const char* h : {"text_license_accept.tga", "text_license_cancel.tga", "text_options_install.tga",
                              "text_options_browse.tga", "text_options_cancel.tga"})
            picture(h, 121, 16, kHighlight);
        setFlow(&recorder);
    }
    void TearDown() override
    {
        setFlow(nullptr);
        UiTest::TearDown();
    }

    std::vector<std::string>& calls() { return recorder.calls; }

    FlowRecorder recorder;
};

TEST_F(Screens, MainMenuHighlightsTheFirstButtonUnderTheMouseAndRunsEveryHitAction)
{
    halfTransparent("logoR.tga", 100, 50, Bgr{255, 0, 0});
    InstallMenuScreen menu;
    menu.build();

    // y = 338 lies on both install (318..339) and read-me (338..359).
    moveMouse(menu, 100, 338);
    menu.draw();
    EXPECT_EQ(kHighlight, screen.pixel(107, 321)); // install's highlight, centred: x 7..206, y 321..335
    EXPECT_EQ(kBackground, screen.pixel(107, 341));
    // Overlay over everything; its opaque half blends as (d + s x 255) >> 8.
    EXPECT_EQ((Bgr{254, 0, 0}), screen.pixel(10, 10));
    EXPECT_EQ(kBackground, screen.pixel(60, 10));     // and its transparent half

    EXPECT_TRUE(mouseAt(menu, 4, 100, 338));
    EXPECT_EQ((std::vector<std::string>{"showLicense", "openReadme"}), calls());

    calls().clear();
    mouseAt(menu, 4, 215, 390); // right edge is inclusive
    mouseAt(menu, 4, 216, 390);
    mouseAt(menu, 3, 50, 370);  // a press does nothing
    mouseAt(menu, 6, 50, 370);  // nor a right release
    mouseAt(menu, 4, 50, 366);
    EXPECT_EQ((std::vector<std::string>{"quit", "openManual"}), calls());

    // Leaving the group hides the highlight.
    moveMouse(menu, 300, 200);
    screen.fill(Bgr{});
    menu.draw();
    EXPECT_EQ(kBackground, screen.pixel(107, 361));
}

TEST_F(Screens, MainMenuWithoutOverlayDrawsTheRest)
{
    std::remove((testMediaFolder() + "\\logoR.tga").c_str());
    InstallMenuScreen menu;
    menu.build();
    moveMouse(menu, 10, 390);
    menu.draw();
    EXPECT_EQ(kBackground, screen.pixel(10, 10));
    EXPECT_EQ(kHighlight, screen.pixel(107, 381)); // exit's highlight: y 381..395
}

TEST_F(Screens, LicenceButtonsAndTheGapBetweenThem)
{
    LicenseScreen licence;
    licence.build();
    ASSERT_NE(nullptr, licence.textView);
    EXPECT_EQ(20, licence.textView->rect.x);
    EXPECT_EQ(505, licence.textView->rect.width);

    for (int x : {146, 271, 272, 276, 280, 281, 406, 407})
        mouseAt(licence, 4, x, 346);
    EXPECT_EQ((std::vector<std::string>{"showOptions", "showOptions", "showInstallMenu", "showInstallMenu"}), calls());
}

TEST_F(Screens, OptionsEditTheFolderAndTheIconBox)
{
    StringTable& table = strings();
    writeFile(testMediaFolder() + "\\strings.txt", "INT_ICON_CB_X 150\r\n");
    ASSERT_TRUE(table.load((testMediaFolder() + "\\strings.txt").c_str()));
    recorder.folder = "C:\\Games";

    OptionsScreen options;
    options.build();
    ASSERT_NE(nullptr, options.iconBox);
    EXPECT_EQ(150, options.iconBox->rect.x);
    EXPECT_TRUE(options.iconBox->checked);
    EXPECT_EQ("C:\\Games", options.editField->getText());

    // Keys reach the field wherever the mouse is.
    setMousePosition(5, 5);
    options.key(37);  // left: before 's'
    options.key('X');
    options.key(46);  // '.' removes the character after the caret
    EXPECT_EQ("C:\\GameX", recorder.folder);

    mouseAt(options, 3, 155, 275);
    EXPECT_FALSE(options.iconBox->checked);
    mouseAt(options, 4, 155, 275); // the release does not toggle again
    EXPECT_FALSE(recorder.icon);

    calls().clear();
    mouseAt(options, 4, 100, 345);
    mouseAt(options, 4, 250, 345);
    mouseAt(options, 4, 400, 345);
    EXPECT_EQ((std::vector<std::string>{"startInstall", "browseForFolder", "showInstallMenu"}), calls());
}

TEST_F(Screens, AnEmptiedFolderFieldStaysEmpty)
{
    recorder.folder = "C:";
    OptionsScreen options;
    options.build();
    options.key(8);
    options.key(8);
    EXPECT_EQ("", recorder.folder);
    options.draw();
    EXPECT_EQ("", options.editField->getText());

    recorder.folder = "D:\\Chosen";
    options.refreshFolder();
    EXPECT_EQ("D:\\Chosen", options.editField->getText());
}

} // namespace

namespace {

TEST_F(Screens, PlayMenuSharesEdgeRowsAndItsGroupEndsAboveTheExitButton)
{
    picture("back_play.tga", 550, 440, kBackground);
    for (const char* h : {"text_play_play.tga", "text_play_manual.tga", "text_play_uninstall.tga",
                          "text_play_exit.tga"})
        picture(h, 215, 20, kHighlight);
    PlayScreen play;
    play.build();

    for (int y : {333, 334})
        mouseAt(play, 4, 100, y);
    EXPECT_EQ((std::vector<std::string>{"startGame", "openReadme", "startGame", "openReadme"}), calls());

    calls().clear();
    for (int y : {360, 380, 414, 415})
        mouseAt(play, 4, 100, y);
    EXPECT_EQ((std::vector<std::string>{"openManual", "startUninstaller", "quit"}), calls());

    // y = 414 still reacts but lies below the group: no highlight.
    moveMouse(play, 100, 414);
    play.draw();
    EXPECT_EQ(kBackground, screen.pixel(100, 404));
    moveMouse(play, 100, 400);
    play.draw();
    EXPECT_EQ(kHighlight, screen.pixel(100, 404)); // exit's highlight: y 394..413
}

} // namespace
