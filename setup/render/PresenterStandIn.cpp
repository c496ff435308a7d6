// Host builds have no window to bind to or present in.
#include "Presenter.h"

bool Presenter::attach(void*)
{
    return false;
}

void Presenter::present()
{
}
