#pragma once
// The stadium screen: the 3-D stadium and its building mode.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrEstadio : public CQvnUIScreen
{
public:
    CQvnScrEstadio() : CQvnUIScreen("Scr_Estadio") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    // The 3-D stadium stands behind the screen's elements: no picture.
    int32_t GetBackgroundMode() const override { return 0; }
};
