// Platform-free pieces of setup: command line, path text, content layout,
// the window procedure's routing, the message-box argument list, languages.
#include "CommandLine.h"
#include "InstallFolder.h"
#include "Language.h"
#include "Layout.h"
#include "PathText.h"
#include "WindowRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// By these cases, an installer run is marked whenever the exact, case-sensitive text -CDPath
// appears anywhere, even inside another word. Everything after "-CDPath " becomes the path, spaces
// included, and with nothing after it the path is empty. -AdditionalInstall and -Elevated are
// separate, case-sensitive flags.
TEST(CommandLine, RolesAndSwitches)
{
    const struct {
        const char* text;
        bool installer;
        const char* cdPath;
        bool additional;
        bool elevated;
    } cases[] = {
        {"", false, "", false, false},
        {" -CDPath D:\\", true, "D:\\", false, false},
        {"-AdditionalInstall -CDPath D:\\My Games\\Disc 1\\", true, "D:\\My Games\\Disc 1\\", true, false},
        {"-CDPath", true, "", false, false},
        {"-CDPath ", true, "", false, false},
        {"-cdpath D:\\", false, "", false, false},           // case-sensitive
        {"-AdditionalInstall", false, "", true, false},      // launcher run passes it on
        {"x-CDPathy", true, "", false, false},               // a plain substring search
        {"-Elevated -AdditionalInstall", false, "", true, true},
        {"-Elevated -CDPath D:\\", true, "D:\\", false, true},
        {"-elevated", false, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetupCommandLine parsed = parseCommandLine(c.text);
        EXPECT_EQ(c.installer, parsed.installerRun);
        EXPECT_EQ(c.cdPath, parsed.cdPath);
        EXPECT_EQ(c.additional, parsed.additionalInstall);
        EXPECT_EQ(c.elevated, parsed.elevatedLauncher);
    }
}

TEST(CommandLine, InstallerArgumentsAndResumeCommand)
{
    // installerArguments appends " -CDPath " and the folder to the given text, so an empty text
    // yields a leading space. resumeCommand quotes the program path and adds -AdditionalInstall,
    // and elevatedLauncherArguments puts -Elevated in front of what it gets.
    EXPECT_EQ(" -CDPath D:\\", installerArguments("", "D:\\"));
    EXPECT_EQ("-AdditionalInstall -CDPath E:\\Demo Disc\\", installerArguments("-AdditionalInstall", "E:\\Demo Disc\\"));
    EXPECT_EQ("\"D:\\setup.exe\" -AdditionalInstall", resumeCommand("D:\\setup.exe"));
    // The launcher started through the consent prompt keeps what it was given.
    EXPECT_EQ("-Elevated", elevatedLauncherArguments(""));
    EXPECT_EQ("-Elevated -AdditionalInstall", elevatedLauncherArguments("-AdditionalInstall"));
    // Chained, the helpers keep all three switches in order, and parseCommandLine reads the result
    // as an elevated, resuming installer run.
    EXPECT_EQ("-Elevated -AdditionalInstall -CDPath D:\\", installerArguments(elevatedLauncherArguments("-AdditionalInstall"), "D:\\"));
}

// Whatever the launcher was given, its copy must come up as the installer
// run on the whole medium folder, resuming when the launcher was asked to:
// otherwise the copy is another launcher and starts copies without end.
TEST(CommandLine, OverlongArgumentsNeverLoseTheInstallerSwitches)
{
    // The folder is 214 characters (13 + 200 + 1), and the padding alone passes the 1023-character
    // limit. Every case but the empty one therefore has to be shortened.
    const std::string folder = "E:\\Demo Disc " + std::string(200, 'x') + "\\";
    const std::string padding(1100, 'a');
    const struct {
        std::string own;
        bool resume;
    } cases[] = {
        {"", false},
        {std::string(1023, 'b'), false},
        {padding, false},
        {padding + " -AdditionalInstall", true},
        {"-AdditionalInstall " + padding, true},
        {std::string(800, 'c') + " -AdditionalInstall", true}, // fits only without the folder
    };
    // Each result must fit in 1023 characters and still parse as an installer run on the whole
    // folder. It must also keep -AdditionalInstall exactly when the input held it, at either end
    // of the padding. For example, 819 characters plus " -CDPath " and the folder come to 1042.
    for (const auto& c : cases) {
        const std::string text = installerArguments(c.own, folder);
        SCOPED_TRACE(c.own.size());
        EXPECT_LE(text.size(), 1023u);
        const SetupCommandLine parsed = parseCommandLine(text);
        EXPECT_TRUE(parsed.installerRun);
        EXPECT_EQ(folder, parsed.cdPath);
        EXPECT_EQ(c.resume, parsed.additionalInstall);
    }
    // A text that fits is passed on as it is.
    EXPECT_EQ(std::string(900, 'd') + " -CDPath D:\\", installerArguments(std::string(900, 'd'), "D:\\"));
}

// Only a count of exactly 16 with every byte equal to 1 counts as done; a byte of 2 fails just as
// 0 does.
TEST(CommandLine, AdditionalInstallsDoneOnlyWithSixteenOnes)
{
    unsigned char ones[16];
    std::fill(std::begin(ones), std::end(ones), 1);
    EXPECT_TRUE(allAdditionalInstallsDone(ones, 16));
    EXPECT_FALSE(allAdditionalInstallsDone(ones, 15));
    ones[7] = 0;
    EXPECT_FALSE(allAdditionalInstallsDone(ones, 16));
    ones[7] = 2;
    EXPECT_FALSE(allAdditionalInstallsDone(ones, 16));
}

// A doubled separator of one kind collapses to one, but a run of three or four loses only one
// character. A leading pair is kept so network paths survive, and a slash next to a backslash is
// left alone.
TEST(PathText, NormalizePath)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\Temp\\\\unrar.dll", "C:\\Temp\\unrar.dll"},
        {"D:\\\\MainMedia\\Back.ogg", "D:\\MainMedia\\Back.ogg"},
        {"C:\\a\\b.txt", "C:\\a\\b.txt"},
        {"C:\\a\\\\\\b", "C:\\a\\\\b"},           // three leave two
        {"C:\\a\\\\\\\\b", "C:\\a\\\\\\b"},       // the scan skips past each removal
        {"a//b\\\\c", "a/b\\c"},
        {"a/\\b", "a/\\b"},                     // mixed separators are not a pair
        {"", ""},
        {"\\", "\\"},
        {"\\\\server\\share\\\\unrar.dll", "\\\\server\\share\\unrar.dll"}, // network path kept
        {"\\\\\\x", "\\\\\\x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, normalizePath(c.in)) << c.in;
}

// folderOf keeps everything up to and including the last backslash. With no backslash it keeps a
// drive prefix such as C:, and otherwise it returns empty text.
TEST(PathText, FolderOf)
{
    EXPECT_EQ("D:\\", folderOf("D:\\setup.exe"));
    EXPECT_EQ("C:\\Some Folder\\Disc\\", folderOf("C:\\Some Folder\\Disc\\setup.exe"));
    EXPECT_EQ("C:", folderOf("C:setup.exe"));
    EXPECT_EQ("", folderOf("setup.exe"));
}

// The argument is left, top, right, bottom. The 550 by 440 content goes to left + (width - 550) /
// 2, for example (1024 - 550) / 2 = 237, and y is found the same way. Small displays give negative
// offsets, and integer halving turns 551 into 0 and the last case into 2 + 26 / 2 = 15.
TEST(Layout, ContentIsCentredAndBandsSurroundIt)
{
    Rect content = centredContent({0, 0, 1024, 768});
    EXPECT_EQ(237, content.x);
    EXPECT_EQ(164, content.y);
    EXPECT_EQ(550, content.width);
    EXPECT_EQ(440, content.height);

    Rect small = centredContent({0, 0, 500, 400});
    EXPECT_EQ(-25, small.x);
    EXPECT_EQ(-20, small.y);
    Rect odd = centredContent({0, 0, 551, 441}); // halves round towards zero
    EXPECT_EQ(0, odd.x);
    EXPECT_EQ(0, odd.y);
    EXPECT_EQ(15, centredContent({2, 30, 578, 470}).x); // 2 + 26 / 2

    // The bands and the content tile the display exactly once.
    const int w = 1024, h = 768;
    // Counts how often each display pixel is painted, with paint clipped to the display. A count
    // of exactly 1 everywhere means the bands and the content neither overlap nor leave a gap.
    std::vector<int> cover(w * h, 0);
    auto paint = [&](int l, int t, int r, int b) {
        for (int y = std::max(t, 0); y < std::min(b, h); ++y)
            for (int x = std::max(l, 0); x < std::min(r, w); ++x)
                ++cover[y * w + x];
    };
    for (const Bounds& band : bandsAround(w, h, content))
        paint(band.left, band.top, band.right, band.bottom);
    paint(content.x, content.y, content.x + content.width, content.y + content.height);
    for (int v : cover)
        ASSERT_EQ(1, v);

    // Before the content is placed the band below covers everything.
    auto first = bandsAround(w, h, Rect{});
    // With an empty Rect at the origin, the third band spans the whole display.
    EXPECT_EQ(0, first[2].left);
    EXPECT_EQ(0, first[2].top);
    EXPECT_EQ(w, first[2].right);
    EXPECT_EQ(h, first[2].bottom);
}

namespace {

// Records what the window procedure causes.
class Recorder : public WindowActions {
public:
    // log holds each action in call order. active is what windowActive reports, and screen is what
    // hasCurrentScreen reports.
    std::vector<std::string> log;
    bool active = true;
    bool screen = true;

    void postQuit() override { log.push_back("quit"); }
    void setWindowActive(bool a) override
    {
        active = a;
        log.push_back(a ? "active" : "inactive");
    }
    bool windowActive() const override { return active; }
    void setSessionEnding() override { log.push_back("session-ending"); }
    void endSession() override { log.push_back("session-ends"); }
    void setKeyHeld(bool held) override { log.push_back(held ? "held" : "released"); }
    void renderFrame() override { log.push_back("frame"); }
    void redraw() override { log.push_back("redraw"); }
    void paintBands() override { log.push_back("bands"); }
    bool hasCurrentScreen() const override { return screen; }
    void mouse(int event, int32_t x, int32_t y) override
    {
        log.push_back("mouse " + std::to_string(event) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void key(uint32_t code) override { log.push_back("key " + std::to_string(code)); }
};

// Packs a point as a mouse message's lParam, with y in the high 16 bits and x in the low 16 bits.
intptr_t at(int x, int y) { return static_cast<intptr_t>((y << 16) | x); }

} // namespace

// Paint logs bands and then redraw, while EraseBackground returns Erased without any action. The
// minimised and other-window-maximised sizes log inactive, and EndSession logs nothing for wParam
// 0 but session-ends for 1. Destroy quits yet still returns Default.
TEST(WindowRouter, MessagesCauseTheirActions)
{
    Recorder r;
    EXPECT_EQ(Routed::Erased, routeWindowMessage(r, wm::EraseBackground, 0, 0));
    routeWindowMessage(r, wm::Paint, 0, 0);
    routeWindowMessage(r, wm::Size, 1, 0);  // minimised
    routeWindowMessage(r, wm::Size, 4, 0);  // another window maximised
    routeWindowMessage(r, wm::Size, 0, 0);  // restored
    routeWindowMessage(r, wm::Activate, 0x10002, 0); // click-activated, minimised bit in the high word
    routeWindowMessage(r, wm::Activate, 0, 0);
    routeWindowMessage(r, wm::QueryEndSession, 0, 0);
    routeWindowMessage(r, wm::EndSession, 0, 0); // the session goes on after all
    routeWindowMessage(r, wm::EndSession, 1, 0);
    EXPECT_EQ(Routed::Default, routeWindowMessage(r, wm::Destroy, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"bands", "redraw", "inactive", "inactive", "active", "active", "frame",
                                        "inactive", "session-ending", "session-ends", "quit"}),
              r.log);
}

// Each KeyDown here logs held. Codes 37 and 46 are also passed on as keys, but KeyDown 65 is not,
// so a letter reaches the screen only through Char. Char 46 and KeyDown 46 give the same key, and
// KeyUp logs released.
TEST(WindowRouter, KeysAndMouse)
{
    Recorder r;
    routeWindowMessage(r, wm::KeyDown, 37, 0);  // left arrow: passed
    routeWindowMessage(r, wm::KeyDown, 65, 0);  // 'A' as a key: only held
    routeWindowMessage(r, wm::Char, 46, 0);     // '.'
    routeWindowMessage(r, wm::KeyDown, 46, 0);  // delete: the same code
    routeWindowMessage(r, wm::KeyUp, 46, 0);
    routeWindowMessage(r, wm::MouseMove, 0, at(300, 200));
    routeWindowMessage(r, wm::LeftUp, 0, at(1023, 767));
    routeWindowMessage(r, wm::MiddleDoubleClick, 0, at(0, 0));
    EXPECT_EQ((std::vector<std::string>{"key 37", "held", "held", "key 46", "key 46", "held", "released",
                                        "mouse 2 300,200", "mouse 4 1023,767", "mouse 11 0,0"}),
              r.log);

    // Without a current screen, characters and mouse events are dropped, but KeyDown still logs
    // held.
    Recorder none;
    none.screen = false;
    routeWindowMessage(none, wm::Char, 'x', 0);
    routeWindowMessage(none, wm::LeftDown, 0, at(5, 5));
    routeWindowMessage(none, wm::KeyDown, 39, 0);
    EXPECT_EQ((std::vector<std::string>{"held"}), none.log);

    const uint32_t messages[] = {wm::MouseMove, wm::LeftDown, wm::LeftUp, wm::RightDown, wm::RightUp,
                                 wm::MiddleDown, wm::MiddleUp, wm::LeftDoubleClick, wm::RightDoubleClick,
                                 wm::MiddleDoubleClick};
    // The ten mouse messages map in order to events 2 to 11. A move is 2, a left press 3 and a
    // left release 4, while Char maps to 0.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(i + 2, mouseEventOf(messages[i]));
    EXPECT_EQ(0, mouseEventOf(wm::Char));
}

// languageFolder answers for 1 and 5 and gives null for 0 and 6. charsetFromName needs the exact,
// case-sensitive full name, and anything else, including a trailing space, yields the fallback
// 238.
TEST(Language, FoldersAndCharsets)
{
    EXPECT_STREQ("MediaEngl", languageFolder(1));
    EXPECT_STREQ("MediaSpan", languageFolder(5));
    EXPECT_EQ(nullptr, languageFolder(0));
    EXPECT_EQ(nullptr, languageFolder(6));

    const struct {
        const char* name;
        int expected;
    } cases[] = {
        {"RUSSIAN_CHARSET", 204}, {"ANSI_CHARSET", 0}, {"THAI_CHARSET", 222}, {"DEFAULT_CHARSET", 1},
        {"russian_charset", 238}, {"RUSSIAN_CHARSET ", 238}, {"", 238}, {"KLINGON_CHARSET", 238},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, charsetFromName(c.name, 238)) << c.name;
}

// defaultInstallFolder joins the two parts with one backslash. chosenInstallFolder appends the
// sub-path without doubling a trailing backslash, and it rejects a network share, a bare drive and
// empty text.
TEST(InstallFolder, DefaultAndChosenFolders)
{
    EXPECT_EQ("C:\\Program Files\\KestrelForge\\Ventralis Demo",
              defaultInstallFolder("C:\\Program Files", "KestrelForge\\Ventralis Demo"));

    const struct {
        const char* chosen;
        const char* folder; // null: the choice is not taken
    } cases[] = {
        {"D:\\Games", "D:\\Games\\KF\\Demo"},
        {"E:\\", "E:\\KF\\Demo"},
        {"C:\\Games\\", "C:\\Games\\KF\\Demo"},
        {"\\\\server\\share", nullptr}, // network folders are not taken
        {"C:", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        // The sentinel shows that a rejected choice leaves the output untouched.
        std::string folder = "unchanged";
        EXPECT_EQ(c.folder != nullptr, chosenInstallFolder(c.chosen, "KF\\Demo", folder)) << c.chosen;
        EXPECT_EQ(c.folder != nullptr ? c.folder : "unchanged", folder) << c.chosen;
    }
}
