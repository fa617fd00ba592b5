#pragma once
// The injuries screen: the injured and the treatments.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrCuidadoLesiones : public CQvnUIScreen
{
public:
    CQvnScrCuidadoLesiones() : CQvnUIScreen("Scr_CuidadoLesiones") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    int32_t GetCategory() const override { return 2; }
};
