#pragma once
// The squad screen: the players and their statuses.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrPlantilla : public CQvnUIScreen
{
public:
    CQvnScrPlantilla() : CQvnUIScreen("Scr_Plantilla") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_fichajes_1200"); }
    int32_t GetCategory() const override { return 3; }

protected:
    // The youth screen, which is this screen for the club's young players.
    explicit CQvnScrPlantilla(const char* name) : CQvnUIScreen(name) {}
};
