#pragma once
// The calendar: its content is its Lua half's; the program gives it the
// background, the assistant's notice and the standard entrance and exit.
// Its animations go on when it is left or refreshed.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrCalendario : public CQvnUIScreen
{
public:
    CQvnScrCalendario() : CQvnUIScreen(QvnScreenName::kCalendario) {}
    void Init() override { InitLuaAndBars(); }
    void Reset() override {}
    void OnScreenEnter() override { PlayScreenIn(); }
    void OnScreenExit(const tDoneFunction& done) override { PlayScreenOut(done); }
    void ShowAssistantNotice(CQvnUser* user) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_competiciones_1200"); }
    int32_t GetCategory() const override { return 0; }
};
