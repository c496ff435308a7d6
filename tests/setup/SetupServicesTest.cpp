// setup's Windows services under Wine: skinned boxes through a recording
// MsgBox.exe, program starting, registry values, folders, and the verified
// loading of the UnRAR library.
#include "Application.h"
#include "Folders.h"
#include "MediaFolder.h"
#include "MessageBoxes.h"
#include "ProgramRunner.h"
#include "Registry.h"
#include "VerifiedLibrary.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A host path handed over by ctest, as Wine sees it.
fs::path hostPath(const char* variable)
{
    // Turns a host path from the environment into the Wine drive Z form, so "/tmp/a/MsgBox.exe"
    // becomes "Z:\tmp\a\MsgBox.exe". An unset or empty variable gives an empty path, and callers
    // check for that with ASSERT_FALSE.
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] == 0)
        return {};
    std::string path = std::string("Z:") + value;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string readText(const fs::path& path)
{
    // Binary mode keeps "\r\n" as written. A file that cannot be opened gives an empty string, so
    // recordedCalls then finds no calls.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text)
{
    // Binary mode writes the "\r\n" of strings.txt as it is, and an existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder under the temporary folder, removed afterwards.
class Scratch {
public:
    // Gives a folder such as %TEMP%\kfr-medium and empties what an earlier run left there, so
    // every test starts with an empty folder. Two Scratch objects with the same name share one
    // folder.
    explicit Scratch(const std::string& name) : path_(fs::temp_directory_path() / ("kfr-" + name))
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch()
    {
        // A folder cannot go while it is the current directory.
        SetCurrentDirectoryA(fs::temp_directory_path().string().c_str());
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// One recorded call of the double: its command line and arguments 1..n.
struct Call {
    // commandLine holds the text after "cmdline=", and args holds the values after the '=' of the
    // following "argN=" lines.
    std::string commandLine;
    std::vector<std::string> args;
};

// Parses the double's log. Each "cmdline=" line opens a new Call, and each later "argN=" line (N a
// digit) appends its value, so "cmdline=x", "arg1=2", "arg2=T" give one Call with args {"2", "T"}.
// Argument lines before any cmdline line and all other lines are dropped, and values keep file
// order.
std::vector<Call> recordedCalls(const fs::path& folder)
{
    std::vector<Call> calls;
    std::istringstream in(readText(folder / "msgbox-calls.txt"));
    std::string line;
    while (std::getline(in, line)) {
        // The log may end its lines with CRLF. Without this every value would keep a trailing '\r'
        // and no comparison would match.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // rfind(prefix, 0) == 0 is a starts-with test, and substr(8) skips the eight characters of
        // "cmdline=".
        if (line.rfind("cmdline=", 0) == 0)
            calls.push_back({line.substr(8), {}});
        else if (line.rfind("arg", 0) == 0 && line.size() > 3 && std::isdigit(static_cast<unsigned char>(line[3])) &&
                 !calls.empty())
            calls.back().args.push_back(line.substr(line.find('=') + 1));
    }
    return calls;
}

// Each test gets a fresh medium folder holding the double as MsgBox.exe and a strings.txt whose
// title and button labels are loaded into the shared string table. The message boxes are pointed
// at that folder, and "elsewhere" gives an empty folder to move the current directory away from
// it.
class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test runner must set KFR_MSGBOX_DOUBLE. Without it every test of this fixture fails
        // in SetUp.
        const fs::path program = hostPath("KFR_MSGBOX_DOUBLE");
        ASSERT_FALSE(program.empty()) << "KFR_MSGBOX_DOUBLE not set";
        fs::copy_file(program, medium.path() / "MsgBox.exe");
        writeText(medium.path() / "strings.txt",
                  "STR_APP_TITLE Ventralis Demo\r\nSTR_YES Yes\r\nSTR_NO No\r\nSTR_OK OK\r\n");
        ASSERT_TRUE(strings().load((medium.path() / "strings.txt").string().c_str()));
        setMessageBoxFolder(medium.path().string());
    }

    // Writes the exit codes the double returns, one per line, taken by successive calls in order:
    // "0\n1\n7\n" answers three questions with 0, 1 and 7.
    void answer(const std::string& codes) { writeText(medium.path() / "msgbox-answers.txt", codes); }

    Scratch medium{"medium"};
    Scratch elsewhere{"elsewhere"};
};

} // namespace

TEST_F(MessageBoxes, AskYesNoPassesTheNineArgumentsAndHonoursTheAnswer)
{
    // Exit code 0 gives No, while 1 and 7 both give Yes.
    answer("0\n1\n7\n");
    SetCurrentDirectoryA(elsewhere.path().string().c_str()); // askYesNo goes to the setup folder itself
    EXPECT_FALSE(askYesNo("Cancel the installation?"));
    EXPECT_TRUE(askYesNo("Cancel the installation?"));
    EXPECT_TRUE(askYesNo("Install \"Reader\" to C:\\"));

    std::vector<Call> calls = recordedCalls(medium.path());
    // One log entry per question, so all three boxes were started.
    ASSERT_EQ(3u, calls.size());
    const std::vector<std::string> expected = {"2", "Ventralis Demo", "(60,12,268,18)",
                                               "Cancel the installation?", "(8,70,376,32)", "Yes",
                                               "(74,170,110,17)", "No", "(204,170,110,17)"};
    EXPECT_EQ(expected, calls[0].args);
    // Quotes and a trailing backslash survive as one argument each.
    ASSERT_EQ(9u, calls[2].args.size());
    EXPECT_EQ("Install \"Reader\" to C:\\", calls[2].args[3]);
    // Index 5 is the first button label, which follows the text at 3 and its rectangle at 4.
    EXPECT_EQ("Yes", calls[2].args[4 + 1]);
    // Started by its full path in the setup folder.
    const std::string program = "\"" + (medium.path() / "MsgBox.exe").string() + "\" 2 ";
    // Position 0 means the command line begins with the quoted full path and " 2 ", even though
    // the current directory is elsewhere.
    EXPECT_EQ(0u, calls[0].commandLine.find(program)) << calls[0].commandLine;
}

// A strict question turns 7 into false and 1 into true. The notice takes the third answer, 0, and
// returns nothing; its arguments start with "1" and repeat the OK label with the same rectangle.
TEST_F(MessageBoxes, StrictQuestionsTakeOnlyOneAsYesAndNoticesIgnoreTheAnswer)
{
    answer("7\n1\n0\n");
    SetCurrentDirectoryA(medium.path().string().c_str());
    EXPECT_FALSE(askStrictly("Quit?"));
    EXPECT_TRUE(askStrictly("Quit?"));
    showNotice("Done.");
    std::vector<Call> calls = recordedCalls(medium.path());
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ((std::vector<std::string>{"1", "Ventralis Demo", "(60,12,268,18)", "Done.", "(8,70,376,32)", "OK",
                                        "(185,170,25,17)", "OK", "(185,170,25,17)"}),
              calls[2].args);
}

// With MsgBox.exe gone, the answer 1 is never read, each question returns false, and no log
// appears because nothing ran.
TEST_F(MessageBoxes, WithoutTheProgramEveryQuestionIsNo)
{
    fs::remove(medium.path() / "MsgBox.exe");
    answer("1\n");
    EXPECT_FALSE(askYesNo("Anyone there?"));
    SetCurrentDirectoryA(medium.path().string().c_str());
    EXPECT_FALSE(askStrictly("Anyone there?"));
    showNotice("Nobody.");
    EXPECT_FALSE(fs::exists(medium.path() / "msgbox-calls.txt"));
}

// A relative program name is started by its quoted full path in the current directory. With empty
// arguments the command line still ends in a blank, which gives "\"...\\MsgBox.exe\" ".
TEST_F(MessageBoxes, RunProgramQuotesThePathAndKeepsTheBlank)
{
    SetCurrentDirectoryA(medium.path().string().c_str());
    answer("0\n3\n");
    EXPECT_TRUE(runProgram("MsgBox.exe", "", true));
    // Preset to 99 so the check below sees it replaced by the second answer, 3.
    unsigned long code = 99;
    EXPECT_TRUE(runProgramForExitCode("MsgBox.exe", "a \"b c\"", code));
    EXPECT_EQ(3u, code);
    // A program that does not exist fails and adds no log entry, which is why exactly two calls
    // are expected.
    EXPECT_FALSE(runProgram("NoSuchProgram.exe", "", true));

    std::vector<Call> calls = recordedCalls(medium.path());
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("\"" + (medium.path() / "MsgBox.exe").string() + "\" ", calls[0].commandLine);
    EXPECT_TRUE(calls[0].args.empty());
    // The quotes group "b c" into one argument beside "a".
    EXPECT_EQ((std::vector<std::string>{"a", "b c"}), calls[1].args);
}

// Deleting the product key first makes every read meet missing values. Each read then returns
// false and leaves its output as it was, and mediaFolder falls back to "MediaEng".
TEST(Registry, ProductValuesRoundTripAndMissingValuesChangeNothing)
{
    RegDeleteTreeA(HKEY_CURRENT_USER, product::kKey);
    Application& a = app();
    a.exeCDPath = "unchanged";
    EXPECT_FALSE(a.readExeCDPath());
    EXPECT_EQ("unchanged", a.exeCDPath);
    EXPECT_FALSE(a.readMediaDir());
    EXPECT_EQ("MediaEng", mediaFolder());
    std::string dir = "untouched";
    EXPECT_FALSE(storedInstallDir(dir));
    EXPECT_EQ("untouched", dir);
    EXPECT_FALSE(a.userKeyExists(product::kKey));

    a.exeCDPath = "D:\\setup.exe";
    a.writeExeCDPath();
    a.exeCDPath.clear();
    EXPECT_TRUE(a.readExeCDPath());
    EXPECT_EQ("D:\\setup.exe", a.exeCDPath);
    EXPECT_TRUE(a.userKeyExists(product::kKey));

    // Stored with the terminating zero, as REG_SZ.
    DWORD type = 0, size = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueA(HKEY_CURRENT_USER, product::kKey, product::kExeCDPath, RRF_RT_ANY,
                                          &type, nullptr, &size));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    // 13 bytes are the 12 characters of "D:\setup.exe" plus the terminating zero.
    EXPECT_EQ(13u, size);
    RegDeleteTreeA(HKEY_CURRENT_USER, product::kKey);
}

// isInstalled is true only while the stored install folder holds both install.log and
// uninstall.exe: the log alone fails, both pass, and the uninstaller alone or a deleted key fails.
TEST(Registry, InstalledOnlyWithLogAndUninstaller)
{
    Scratch install("installed");
    ASSERT_TRUE(registry::writeString(registry::Root::CurrentUser, product::kKey, product::kInstallDir,
                                      install.path().string()));
    EXPECT_FALSE(app().isInstalled());
    writeText(install.path() / "install.log", "x\r\n");
    EXPECT_FALSE(app().isInstalled());
    // Two bytes are enough here for the uninstaller to count.
    writeText(install.path() / "uninstall.exe", "MZ");
    EXPECT_TRUE(app().isInstalled());
    fs::remove(install.path() / "install.log");
    EXPECT_FALSE(app().isInstalled());
    RegDeleteTreeA(HKEY_CURRENT_USER, product::kKey);
    EXPECT_FALSE(app().isInstalled());
}

// createFolderPath creates every missing level and returns true. It returns false for a folder
// that already exists, for null, and for a path ending in a separator, though that last folder is
// still created.
TEST(Folders, CreateFolderPathAndFileExists)
{
    Scratch root("folders");
    char saved[MAX_PATH];
    // The current directory is saved here and restored before the fileExists checks.
    GetCurrentDirectoryA(MAX_PATH, saved);
    const std::string deep = (root.path() / "one" / "two" / "three").string();
    EXPECT_TRUE(createFolderPath(deep.c_str()));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_FALSE(createFolderPath(deep.c_str()));                // exists completely
    EXPECT_FALSE(createFolderPath((deep + "\\four\\").c_str())); // ends with a separator
    EXPECT_TRUE(fs::is_directory(deep + "\\four"));
    EXPECT_FALSE(createFolderPath(nullptr));
    SetCurrentDirectoryA(saved);

    EXPECT_TRUE(fileExists(deep));
    // fileExists accepts a wildcard, and "o*" matches the folder "one".
    EXPECT_TRUE(fileExists(root.path().string() + "\\o*"));
    EXPECT_FALSE(fileExists(root.path().string() + "\\missing"));
}

// setDefaultInstallDir joins HKLM's ProgramFilesDir with PATH_GAME_DIR. When that value is missing
// it uses "C:\Program Files" instead.
TEST(Folders, DefaultInstallFolder)
{
    Scratch medium("default-folder");
    writeText(medium.path() / "strings.txt", "PATH_GAME_DIR KestrelForge\\Ventralis Demo\r\n");
    ASSERT_TRUE(strings().load((medium.path() / "strings.txt").string().c_str()));

    const char* key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    std::string saved;
    // The current value is read first so it can be written back at the end, and the test stops
    // before changing anything if it cannot be read.
    ASSERT_TRUE(registry::readString(registry::Root::LocalMachine, key, "ProgramFilesDir", saved));
    registry::writeString(registry::Root::LocalMachine, key, "ProgramFilesDir", "D:\\Programs");
    app().setDefaultInstallDir();
    EXPECT_EQ("D:\\Programs\\KestrelForge\\Ventralis Demo", app().install.installDir);

    HKEY handle;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_SET_VALUE, &handle));
    // The value is deleted rather than emptied, so the missing case is what gets tested.
    RegDeleteValueA(handle, "ProgramFilesDir");
    RegCloseKey(handle);
    app().setDefaultInstallDir();
    EXPECT_EQ("C:\\Program Files\\KestrelForge\\Ventralis Demo", app().install.installDir);
    registry::writeString(registry::Root::LocalMachine, key, "ProgramFilesDir", saved);
}

// The staged copy runs only when it is the medium's library; anything else
// in its place is refused and left as it is, never written through.
TEST(VerifiedLibrary, OnlyAnIdenticalCopyLoadsAndNothingIsWritten)
{
    const fs::path original = hostPath("KFR_UNRAR_DLL");
    ASSERT_FALSE(original.empty()) << "KFR_UNRAR_DLL not set";
    const std::string library = readText(original);
    const struct {
        const char* name;
        // An empty content means no file is written for that case.
        std::string content; // empty: no copy at all
        bool loads;
    } cases[] = {
        {"identical", library, true},
        {"planted", "MZ not the library the medium holds", false},
        {"truncated", library.substr(0, library.size() / 2), false},
        {"missing", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch temp(std::string("verified-") + c.name);
        const fs::path copy = temp.path() / "unrar.dll";
        if (!c.content.empty())
            writeText(copy, c.content);
        HMODULE module = static_cast<HMODULE>(loadVerifiedLibrary(copy.wstring(), original.wstring()));
        EXPECT_EQ(c.loads, module != nullptr);
        if (module != nullptr) {
            // The export shows that the module loaded really is the UnRAR library.
            EXPECT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(module, "RAROpenArchive")));
            // A module that stays loaded keeps its file in use, and the Scratch folder could not
            // then be removed.
            FreeLibrary(module);
        }
        // The copy exists afterwards exactly when it was written, and its bytes are unchanged, so
        // a refusal neither deletes nor overwrites it.
        EXPECT_EQ(!c.content.empty(), fs::exists(copy));
        if (!c.content.empty()) {
            EXPECT_EQ(c.content, readText(copy));
        }
    }
}

TEST(VerifiedLibrary, NothingLoadsWithoutTheOriginal)
{
    const fs::path original = hostPath("KFR_UNRAR_DLL");
    Scratch temp("no-original");
    const fs::path copy = temp.path() / "unrar.dll";
    fs::copy_file(original, copy);
    // An identical copy is fine, but an unreadable original refuses even that.
    EXPECT_EQ(nullptr, loadVerifiedLibrary(copy.wstring(), (temp.path() / "missing.dll").wstring()));
    // A null handle shows the copy was not loaded at all, rather than loaded and then dropped.
    EXPECT_EQ(nullptr, GetModuleHandleA(copy.string().c_str()));
}
