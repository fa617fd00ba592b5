#pragma once
// The results of the season's fixtures: the content is the Lua half's; the
// program gives it the background, the assistant's notice and the standard
// entrance and exit.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrResultados : public CQvnUIScreen
{
public:
    CQvnScrResultados() : CQvnUIScreen(QvnScreenName::kResultados) {}
    void Init() override { InitLuaAndBars(); }
    void OnScreenEnter() override { PlayScreenIn(); }
    void OnScreenExit(const tDoneFunction& done) override { PlayScreenOut(done); }
    void ShowAssistantNotice(CQvnUser* user) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_competiciones_1200"); }
    int32_t GetCategory() const override { return 0; }
};
