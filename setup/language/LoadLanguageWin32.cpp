/*
 * Loads the language table from the media folder, prompting until it loads, then applies the
 * table's character set.
 */
#include "Language.h"

#include "Charset.h"
#include "StringTable.h"
#include "SystemBoxes.h"

void loadLanguageTable(StringTable& table)
{
    const std::string path = mediaFolder() + "\\strings.txt";
    while (!table.load(path.c_str()))
        showError(L"Please, place Ventralis install disk back to the drive.");
    // This runs after the load so that LNG_CHARSET is readable; fonts created afterwards use the
    // result.
    setCharset(charsetFromName(table.text("LNG_CHARSET"), charset()));
}
