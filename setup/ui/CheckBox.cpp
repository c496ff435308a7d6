#include "CheckBox.h"

#include "Display.h"
#include "MediaFolder.h"

Surface& CheckBox::checkPicture()
{
    static Surface picture;
    return picture;
}

bool CheckBox::draw()
{
    Display* target = display();
    if (checked && target)
        target->drawImage(checkPicture(), rect.x, rect.y, 1.0f);
    return true;
}

bool CheckBox::mouse(int event)
{
    if (event != MouseLeftDown)
        return false;
    checked = !checked;
    return true;
}

bool CheckBox::build()
{
    // A failed load also records the file name, so it is not retried.
    Surface& picture = checkPicture();
    if (picture.fileName().empty() && !picture.hasPixels())
        picture.setImage(mediaPath("text_icon_on.tga"), false);
    return true;
}
