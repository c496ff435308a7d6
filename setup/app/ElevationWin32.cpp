/*
 * Starts programs for setup at two levels through the shell. shellExecute wraps ShellExecuteExW
 * for the "runas" verb that both elevated starts use. processIsElevated reads the token's
 * elevation flag. startAtUserLevel gets the desktop shell's automation object through
 * desktopShellDispatch and asks it to open the program, so the start comes from the shell's
 * process. TextVariant owns the BSTR arguments of that call.
 */
#include "Elevation.h"

#include "WinHandles.h"

#include <windows.h>
#include <exdisp.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

bool shellExecute(const wchar_t* verb, const std::wstring& program, const std::wstring& arguments,
                  const std::wstring& folder, HANDLE* process)
{
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // NOASYNC: the caller may end right after the call, before a
    // background start would have run.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI | (process != nullptr ? SEE_MASK_NOCLOSEPROCESS : 0);
    info.lpVerb = verb;
    info.lpFile = program.c_str();
    // Empty arguments and an empty folder are passed as null.
    info.lpParameters = arguments.empty() ? nullptr : arguments.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    // A refused consent prompt also makes this call fail, which gives false.
    if (!ShellExecuteExW(&info))
        return false;
    if (process != nullptr)
        *process = info.hProcess;
    return true;
}

// A BSTR variant, freed at the end of its scope.
class TextVariant {
public:
    explicit TextVariant(const std::wstring& text)
    {
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }
    // VariantClear frees the BSTR made in the constructor.
    ~TextVariant() { VariantClear(&value); }
    // Copying is deleted, so two objects never free the same BSTR.
    TextVariant(const TextVariant&) = delete;
    TextVariant& operator=(const TextVariant&) = delete;

    VARIANT value;
};

// The desktop's folder view as the shell's automation object: it runs in
// the shell's process, so what it starts gets the shell's token.
bool desktopShellDispatch(ComPtr<IShellDispatch2>& out)
{
    ComPtr<IShellWindows> windows;
    // LOCAL_SERVER asks for the object that lives in the shell's own process, not a copy inside
    // setup.
    if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                windows.receiveVoid())))
        return false;
    VARIANT location;
    VariantInit(&location);
    location.vt = VT_I4;
    location.lVal = CSIDL_DESKTOP;
    VARIANT empty;
    VariantInit(&empty);
    long window = 0;
    ComPtr<IDispatch> desktop;
    // FindWindowSW gives S_FALSE when it finds no desktop window, so the check is against S_OK
    // rather than FAILED.
    if (windows->FindWindowSW(&location, &empty, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, desktop.receive()) != S_OK ||
        !desktop)
        return false;
    ComPtr<IServiceProvider> services;
    ComPtr<IShellBrowser> browser;
    ComPtr<IShellView> view;
    ComPtr<IDispatch> background;
    ComPtr<IShellFolderViewDual> folderView;
    ComPtr<IDispatch> application;
    // Because of &&, each step runs only after the one before succeeds. view and application are
    // also tested for null, since a success code can still hand back none.
    return SUCCEEDED(desktop->QueryInterface(IID_IServiceProvider, services.receiveVoid())) &&
           SUCCEEDED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.receiveVoid())) &&
           SUCCEEDED(browser->QueryActiveShellView(view.receive())) && view &&
           SUCCEEDED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.receiveVoid())) &&
           SUCCEEDED(background->QueryInterface(IID_IShellFolderViewDual, folderView.receiveVoid())) &&
           SUCCEEDED(folderView->get_Application(application.receive())) && application &&
           SUCCEEDED(application->QueryInterface(IID_IShellDispatch2, out.receiveVoid()));
}

} // namespace

bool processIsElevated()
{
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw))
        return false;
    KernelHandle token(raw);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    // A token that cannot be opened or queried counts as not elevated.
    return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated != 0;
}

bool startElevated(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder)
{
    return shellExecute(L"runas", program, arguments, folder, nullptr);
}

bool startElevatedProcess(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder,
                          void** process)
{
    HANDLE handle = nullptr;
    if (!shellExecute(L"runas", program, arguments, folder, &handle))
        return false;
    *process = handle;
    return true;
}

bool startAtUserLevel(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder)
{
    // A thread that is already initialized gets S_FALSE, which still counts as success and needs
    // its own CoUninitialize. A failure such as a different apartment mode skips the uninitialize.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    bool started = false;
    {
        ComPtr<IShellDispatch2> shell;
        if (desktopShellDispatch(shell)) {
            TextVariant file(program), parameters(arguments), directory(folder), verb(L"open");
            VARIANT show;
            VariantInit(&show);
            show.vt = VT_I4;
            show.lVal = SW_SHOWNORMAL;
            started = SUCCEEDED(shell->ShellExecute(file.value.bstrVal, parameters.value, directory.value,
                                                    verb.value, show));
        }
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return started;
}
