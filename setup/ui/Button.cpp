/*
 * Draws nothing itself and reports true only on a left release, which is what makes its parent run
 * the action.
 */
#include "Button.h"

bool Button::draw()
{
    return true;
}

bool Button::mouse(int event)
{
    return event == MouseLeftUp;
}

bool Button::build()
{
    return true;
}
