#pragma once
// The matchday summary the day loop shows after a match day: its content is
// its Lua half's; the program plays the hub's music and the screens' exit.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrResumenJornada : public CQvnUIScreen
{
public:
    CQvnScrResumenJornada() : CQvnUIScreen(QvnScreenName::kResumenJornada) {}
    void Init() override { InitLuaAndBars(); }
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
};
