/*
 * Switches to a language: it sets the media folder, reloads the strings, sets the character set,
 * then registers and builds the screens.
 */
#include "Language.h"

#include "Application.h"
#include "Charset.h"
#include "Folders.h"
#include "SystemBoxes.h"

bool selectLanguage(int language)
{
    // An index outside 1..5 keeps the current media folder.
    if (const char* folder = languageFolder(language))
        setMediaFolder(folder);
    app().writeMediaDir();

    std::string path = mediaFolder() + "\\strings.txt";
    while (!strings().load(path.c_str()))
        showError(L"Please, place Ventralis install disk back to the drive.");

    // This comes before the screens build, so their fonts get the language's character set.
    setCharset(charsetFromName(strings().text("LNG_CHARSET"), charset()));

    Application& a = app();
    Screen* order[] = {&a.installMenuScreen, &a.optionsScreen, &a.licenseScreen,
                       &a.playScreen,        &a.progressScreen, &a.qualityScreen};
    // Every screen is registered before any screen is built.
    for (Screen* screen : order)
        a.registerScreen(*screen);
    for (Screen* screen : order)
        screen->build();

    a.setWindowTitle(strings().wideText("STR_APP_TITLE"));
    setDefaultInstallDir();
    return true;
}
