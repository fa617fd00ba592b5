#pragma once
// The youth screen: the young players and their statuses.
// Until it is built the screen shows its background and its bars.
#include "screens/scr/QvnScrPlantilla.h"

class CQvnScrJuveniles : public CQvnScrPlantilla
{
public:
    CQvnScrJuveniles() : CQvnScrPlantilla("Scr_Juveniles") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_fichajes_1200"); }
    int32_t GetCategory() const override { return 3; }
};
