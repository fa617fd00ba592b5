#pragma once
// The shield viewer.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrVisorEscudos : public CQvnUIScreen
{
public:
    CQvnScrVisorEscudos() : CQvnUIScreen("Scr_VisorEscudos") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
};
