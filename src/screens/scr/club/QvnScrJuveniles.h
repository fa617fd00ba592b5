#pragma once
// The youth screen: the squad screen built for the youth team alone, its
// filter hidden on the youth list.
#include "core/QvnScreenName.h"
#include "screens/scr/club/QvnScrPlantilla.h"

class CQvnScrJuveniles : public CQvnScrPlantilla
{
public:
    CQvnScrJuveniles() : CQvnScrPlantilla(QvnScreenName::kJuveniles) {}
    void Init() override { Build(true); }
};
