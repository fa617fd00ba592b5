#pragma once
// The preseason screen: the friendlies' slots and the club selector.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrPretemporada : public CQvnUIScreen
{
public:
    CQvnScrPretemporada() : CQvnUIScreen("Scr_Pretemporada") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_map_1200"); }
};
