#pragma once
// The staff screen: the employees and the candidates.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrEmpleados : public CQvnUIScreen
{
public:
    CQvnScrEmpleados() : CQvnUIScreen("Scr_Empleados") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_finanzas_1200"); }
    int32_t GetCategory() const override { return 4; }
};
