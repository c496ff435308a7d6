/*
 * Setup's Win32 side of the Application: the single instance behind app(), a popup window over the
 * desktop work area, the main loop, and the product key's registry values. init() registers and
 * creates the window, attaches the presenter, then registers and builds the screens for one of
 * three starts: a resumed additional install, an installed product, or a fresh run. run() then
 * pumps messages and draws frames until WM_QUIT arrives or the game's engine window appears.
 * Rendering and screen switches hold drawLock_ so a second thread can draw through renderFrame().
 * A title set off the window's thread waits in pendingTitle_ until that thread's next frame.
 */
#include "Application.h"

#include "Audio.h"
#include "Display.h"
#include "Flow.h"
#include "FolderRules.h"
#include "Folders.h"
#include "InputState.h"
#include "InstallFolder.h"
#include "Language.h"
#include "MessageBoxes.h"
#include "PathText.h"
#include "Presenter.h"
#include "ProgramRunner.h"
#include "Registry.h"
#include "StagingFolder.h"
#include "WindowsVersion.h"
#include "SystemBoxes.h"
#include "WinHandles.h"

#include <windows.h>
#include <objbase.h>

namespace {

const wchar_t kClassName[] = L"__INSTALL_WND__";
// The main loop draws at most this often: faster frames show nothing new
// (the slides fade by the clock) and took the unpacking thread's processor.
constexpr DWORD kFramePeriodMs = 33;
// Colour that paintBands fills around the content rectangle.
constexpr COLORREF kBandColour = RGB(11, 35, 49);

// Window procedure of the registered class; every message goes to the single Application.
LRESULT CALLBACK forwardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return app().windowProc(window, message, wParam, lParam);
}

// Given to setKeepAliveFrame in init; each call updates and draws one full frame.
void keepAliveFrame()
{
    app().renderFrame();
}

// "" when the call fails or the path needs MAX_PATH or more characters, since GetCurrentDirectoryA
// then returns the size it needs instead of copying the path.
std::string currentDirectory()
{
    char buffer[MAX_PATH] = {};
    DWORD n = GetCurrentDirectoryA(MAX_PATH, buffer);
    return n > 0 && n < MAX_PATH ? std::string(buffer) : std::string();
}

// Read once, when the Application is built; the rectangle stays all zero if SystemParametersInfoW
// fails.
Bounds desktopWorkArea()
{
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return {r.left, r.top, r.right, r.bottom};
}

// Builds every registered screen once the presenter is attached.
void attachDisplay(HWND window)
{
    setDisplay(&presenter());
    presenter().attach(window);
    presenter().setClip(nullptr);
    // Only screens registered before this call are built here.
    for (Screen* screen : app().screens)
        screen->build();
}

} // namespace

Application& app()
{
    // Built on the first call, so setupFolder holds the current directory as it was at that
    // moment.
    static Application application;
    return application;
}

Application::Application()
    : setupFolder(currentDirectory()), workArea(desktopWorkArea())
{
}

void Application::setKeyHeld(bool held)
{
    ::setKeyHeld(held);
}

void Application::postQuit()
{
    PostQuitMessage(0);
}

void Application::quit()
{
    PostQuitMessage(0);
}

void Application::registerScreen(Screen& screen)
{
    // Hidden until showScreen picks it; each call appends, so a screen registered twice is listed
    // twice.
    screen.visible = false;
    screens.push_back(&screen);
}

void Application::redraw()
{
    // Recursive because renderFrame and showScreen call redraw while they already hold the lock.
    std::lock_guard<std::recursive_mutex> lock(drawLock_);
    for (Screen* screen : screens)
        if (screen->visible)
            screen->draw();
    // display() is null until attachDisplay has run, and then nothing is presented.
    if (Display* d = display())
        d->present();
}

void Application::updatePass()
{
    for (Screen* screen : screens)
        if (screen->visible)
            screen->update();
    // showScreen makes the current screen visible, so the loop above has already updated it once;
    // it is updated a second time here.
    if (currentScreen != nullptr)
        currentScreen->update();
}

void Application::renderFrame()
{
    {
        std::lock_guard<std::recursive_mutex> lock(drawLock_);
        updatePass();
        redraw();
    }
    // Outside drawLock_ and only on the window's thread, for the reason given in showTitle.
    if (GetCurrentThreadId() == uiThread_)
        applyPendingTitle();
}

void Application::showScreen(Screen& screen)
{
    std::lock_guard<std::recursive_mutex> lock(drawLock_);
    // Only the previous current screen is hidden; a screen made visible by other means stays
    // visible.
    if (currentScreen != nullptr)
        currentScreen->visible = false;
    currentScreen = &screen;
    screen.visible = true;
    redraw();
}

void Application::mouse(int event, int32_t x, int32_t y)
{
    // Screens see positions relative to the content's top-left corner: a click at (500, 300) with
    // the content at (160, 60) arrives as (340, 240).
    setMousePosition(x - contentRect.x, y - contentRect.y);
    currentScreen->mouse(event);
}

void Application::key(uint32_t code)
{
    currentScreen->key(code);
}

void Application::paintBands()
{
    HWND hwnd = static_cast<HWND>(window);
    WindowDc dc(hwnd, GetDC(hwnd));
    if (dc.get() == nullptr)
        return;
    // The bands cover the whole screen resolution, so each paint overwrites workArea's right and
    // bottom with it.
    workArea.right = GetDeviceCaps(dc.get(), HORZRES);
    workArea.bottom = GetDeviceCaps(dc.get(), VERTRES);
    GdiObject brush(CreateSolidBrush(kBandColour));
    // Declared after the brush, so it is destroyed first: the DC gets its previous brush back
    // before DeleteObject runs.
    SelectedObject useBrush(dc.get(), brush.get());
    for (const Bounds& band : bandsAround(workArea.right, workArea.bottom, contentRect)) {
        RECT r{band.left, band.top, band.right, band.bottom};
        FillRect(dc.get(), &r, static_cast<HBRUSH>(brush.get()));
    }
}

intptr_t Application::windowProc(void* hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // CreateWindowExW sends messages before it returns, so the window handle is taken from the
    // first one.
    if (window == nullptr)
        window = hwnd; // messages sent while CreateWindow runs
    if (routeWindowMessage(*this, message, wParam, lParam) == Routed::Erased)
        return 1;
    return DefWindowProcW(static_cast<HWND>(hwnd), message, wParam, lParam);
}

void Application::setWindowTitle(const std::u16string& title)
{
    windowTitle() = title;
    showTitle(title);
}

void Application::showTitle(const std::u16string& title)
{
    {
        std::lock_guard<std::mutex> lock(titleLock_);
        pendingTitle_ = title;
    }
    // SetWindowText from another thread would wait for this one, which may
    // itself be waiting for that thread (the drawing lock, the end of a
    // run): such a title waits for this thread's next frame.
    if (GetCurrentThreadId() == uiThread_)
        applyPendingTitle();
}

void Application::applyPendingTitle()
{
    std::u16string title;
    {
        std::lock_guard<std::mutex> lock(titleLock_);
        // No SetWindowTextW call when the title has not changed since it was last applied.
        if (pendingTitle_ == shownTitle_)
            return;
        title = shownTitle_ = pendingTitle_;
    }
    // char16_t and wchar_t are both UTF-16 units on Windows, so the buffer is passed as it is.
    SetWindowTextW(static_cast<HWND>(window), reinterpret_cast<const wchar_t*>(title.c_str()));
}

void Application::attachAndPlaceContent()
{
    attachDisplay(static_cast<HWND>(window));
    // The back buffer matches the content rectangle, centred in the work area.
    contentRect = centredContent(workArea);
    if (Display* d = display())
        d->createBackBuffer(contentRect);
    redraw();
    updatePass();
}

bool Application::loadStoredLanguageTable()
{
    // A rejected or missing value leaves the current media folder in place, and the table is read
    // from it.
    readMediaDir();
    std::string path = mediaFolder() + "\\strings.txt";
    if (strings().load(path.c_str()))
        return true;
    showError(L"Cannot load string table. Application will terminate.");
    return false;
}

bool Application::init(void* instanceHandle)
{
    instance = instanceHandle;
    uiThread_ = GetCurrentThreadId();
    HINSTANCE hinstance = static_cast<HINSTANCE>(instanceHandle);
    sessionEnding = false;
    setFlow(&applicationFlow());
    setMessageBoxFolder(setupFolder);
    setKeepAliveFrame(keepAliveFrame);

    wchar_t windowsFolder[MAX_PATH] = {};
    // Makes sure the Windows Temp folder exists; a failure, including a folder that is already
    // there, is ignored.
    if (GetWindowsDirectoryW(windowsFolder, MAX_PATH) > 0) {
        std::wstring temp = std::wstring(windowsFolder) + L"\\Temp";
        CreateDirectoryW(temp.c_str(), nullptr);
    }

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = forwardWindowProc;
    wc.hInstance = hinstance;
    wc.hIcon = LoadIconW(hinstance, MAKEINTRESOURCEW(105));
    wc.hIconSm = LoadIconW(hinstance, MAKEINTRESOURCEW(106));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    if (!RegisterClassExW(&wc)) {
        showError(L"Cannot register window class: %S", "__INSTALL_WND__");
        return false;
    }

    const std::wstring title = toWide(product::kInstallerTitle);
    // A borderless popup covering the work area, with no owner or menu.
    HWND hwnd = CreateWindowExW(WS_EX_APPWINDOW, kClassName, title.c_str(), WS_POPUP | WS_MAXIMIZE, workArea.left,
                                workArea.top, workArea.right - workArea.left, workArea.bottom - workArea.top,
                                nullptr, nullptr, hinstance, nullptr);
    if (hwnd == nullptr) {
        showError(L"Could not create window");
        return false;
    }
    window = hwnd;
    setBoxOwner(hwnd);
    SetWindowTextW(hwnd, title.c_str());
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    windowActiveFlag = true;

    // Its result is not checked; run() balances it with CoUninitialize when the loop ends.
    CoInitialize(nullptr);

    initSound(hwnd);
    setMasterVolume(1.0f, 0);
    // The run's staged copy, held open and checked against the medium.
    const std::string music = staging::ansiPath(staging::kMusic);
    if (!music.empty())
        musicSlot.load(music, true);

    // Additional-install mode registers only the progress and quality screens and starts on the
    // progress screen.
    if (additionalInstallMode) {
        if (!loadStoredLanguageTable())
            return false;
        registerScreen(progressScreen);
        registerScreen(qualityScreen);
        attachAndPlaceContent();
        showScreen(progressScreen);
        setWindowTitle(strings().wideText("STR_APP_TITLE"));
    } else if (isInstalled()) {
        if (!loadStoredLanguageTable())
            return false;
        // Installed product: every screen except the quality screen, starting on the play screen.
        for (Screen* s : std::initializer_list<Screen*>{&installMenuScreen, &optionsScreen, &licenseScreen, &playScreen, &progressScreen})
            registerScreen(*s);
        attachAndPlaceContent();
        showScreen(playScreen);
        setWindowTitle(strings().wideText("STR_APP_TITLE"));
        setDefaultInstallDir();
    } else {
        attachAndPlaceContent();
        // Fresh run: selectLanguage loads the table and registers and builds all six screens.
        selectLanguage(1);
        showScreen(installMenuScreen);
        redraw();
        updatePass();
    }

    musicSlot.play();
    install.unpackDone = false;
    // finishInstall ends the process in this mode, so init does not return here.
    if (additionalInstallMode) {
        // The resumed additional install: straight into the completion,
        // which ends the process.
        install.unpackDone = true;
        install.cancelRequested = false;
        finishInstall();
    }
    return true;
}

bool Application::run()
{
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
    // Set one frame period back so that the first idle pass draws at once.
    DWORD lastFrame = GetTickCount() - kFramePeriodMs;
    while (message.message != WM_QUIT) {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else {
            // The game's engine window ends setup; looked for also while
            // the game's own window has taken the activation.
            if (FindWindowW(L"ORB_KERNEL", L"KFR engine") != nullptr)
                break;
            // Unsigned subtraction gives the right interval even when GetTickCount wraps.
            const DWORD since = GetTickCount() - lastFrame;
            if (windowActiveFlag && since >= kFramePeriodMs) {
                lastFrame = GetTickCount();
                renderFrame();
            } else {
                // Sleeps for the rest of the period unless input arrives: 10 ms after a frame it
                // waits 23 ms. An inactive window waits a full period each time.
                MsgWaitForMultipleObjects(0, nullptr, FALSE, since < kFramePeriodMs ? kFramePeriodMs - since : kFramePeriodMs,
                                          QS_ALLINPUT);
            }
        }
    }
    // After the loop the unpacking is stopped and its thread is waited for with no time limit.
    abandonInstall(INFINITE);
    musicSlot.reset();
    CoUninitialize();
    return true;
}

bool Application::isInstalled()
{
    std::string folder;
    if (!storedInstallDir(folder))
        return false;
    // Counts as installed only when the stored folder holds both install.log and uninstall.exe.
    return fileExists(folder + "//install.log") && fileExists(folder + "//uninstall.exe");
}

bool Application::selectLanguage(int language)
{
    // An unknown language number keeps the current media folder, which is still written to the
    // registry.
    if (const char* folder = languageFolder(language))
        setMediaFolder(folder);
    writeMediaDir();
    loadLanguageTable(strings());

    Screen* order[] = {&installMenuScreen, &optionsScreen, &licenseScreen,
                       &playScreen,        &progressScreen, &qualityScreen};
    for (Screen* screen : order)
        registerScreen(*screen);
    // Built in a second pass, once every screen is registered.
    for (Screen* screen : order)
        screen->build();

    setWindowTitle(strings().wideText("STR_APP_TITLE"));
    setDefaultInstallDir();
    return true;
}

void Application::setDefaultInstallDir()
{
    // The default is the program files folder combined with the table's PATH_GAME_DIR value.
    install.installDir = defaultInstallFolder(programFilesFolder(), strings().text("PATH_GAME_DIR"));
}

void Application::browseForFolder()
{
    std::string chosen;
    if (::browseForFolder(window, strings().wideText("TXT_SELECT_DIRECTORY"), chosen))
        chosenInstallFolder(chosen, strings().text("PATH_GAME_DIR"), install.installDir);
    optionsScreen.refreshFolder();
}

void Application::startGame()
{
    std::string folder;
    // Without a stored install folder nothing starts and setup keeps running.
    if (!storedInstallDir(folder))
        return;
    // The game starts with its own folder as the current directory.
    SetCurrentDirectoryA(folder.c_str());
    std::string path = folder + "\\" + strings().text("PATH_GAME_EXE");
    Sleep(200);
    runProgram(path, "", false);
    PostQuitMessage(0);
}

// The value lies in the user's own key, and the strings of the folder it
// names choose the programs the installer starts: only a folder of the
// medium itself is taken (relative to the current directory, the medium
// folder, as every media path is), else the value counts as missing.
bool Application::readMediaDir()
{
    std::string value;
    if (!registry::readString(registry::Root::CurrentUser, product::kKey, product::kMediaDir, value) ||
        !isBareFolderName(value))
        return false;
    // Reparse points are refused so that a junction or link with a bare name cannot lead outside
    // the medium.
    const DWORD attributes = GetFileAttributesA(value.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    setMediaFolder(value);
    return true;
}

void Application::writeMediaDir()
{
    registry::writeString(registry::Root::CurrentUser, product::kKey, product::kMediaDir, mediaFolder());
}

bool Application::readExeCDPath()
{
    return registry::readString(registry::Root::CurrentUser, product::kKey, product::kExeCDPath, exeCDPath);
}

void Application::writeExeCDPath()
{
    registry::writeString(registry::Root::CurrentUser, product::kKey, product::kExeCDPath, exeCDPath);
}

void Application::writeVersionString(const std::string& text)
{
    registry::writeString(registry::Root::CurrentUser, product::kKey, product::kVersionString, text);
}

bool Application::userKeyExists(const char* path)
{
    return registry::keyExists(registry::Root::CurrentUser, path);
}
