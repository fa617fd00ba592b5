#pragma once
// A manager's career history: its content is its Lua half's; the program
// plays the screens' entrance and exit.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrHistorialManager : public CQvnUIScreen
{
public:
    CQvnScrHistorialManager() : CQvnUIScreen(QvnScreenName::kHistorialManager) {}
    void Init() override { InitLuaAndBars(); }
    void OnScreenEnter() override { PlayScreenIn(); }
    void OnScreenExit(const tDoneFunction& done) override { PlayScreenOut(done); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_logros_1200"); }
};
