#pragma once
// The end of the season: the Lua half's verdict of the season; going on
// queues the steps of the new season (the navigation bar's continue).
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrFinalTemporada : public CQvnUIScreen
{
public:
    CQvnScrFinalTemporada() : CQvnUIScreen(QvnScreenName::kFinalTemporada) {}
    void Init() override;
};
