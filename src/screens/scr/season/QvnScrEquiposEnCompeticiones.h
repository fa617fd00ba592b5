#pragma once
// The clubs taking part in each competition of the season: the Lua half's
// content, shown without an entrance.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrEquiposEnCompeticiones : public CQvnUIScreen
{
public:
    CQvnScrEquiposEnCompeticiones() : CQvnUIScreen(QvnScreenName::kEquiposEnCompeticiones) {}
    void Init() override;
    void OnScreenEnter() override {}
    void OnScreenExit(const tDoneFunction& done) override { PlayScreenOut(done); }
};
