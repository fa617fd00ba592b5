#pragma once
// The full-time screen: both formations with the match's marks, the shoot-out
// window when the tie is still level after extra time, the players' ratings
// of the match and, when the manager goes on, the post-match processing.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnPartido;
class CQvnUIEsquemaGrande2;

class CQvnScrFinalPartido : public CQvnUIScreen
{
public:
    CQvnScrFinalPartido() : CQvnUIScreen(QvnScreenName::kFinalPartido) {}

    // Builds the screen; on a match's first entry also its pending shoot-out and its ratings.
    void Init() override;
    void OnScreenEnter() override {}
    void OnScreenExit(const tDoneFunction& done) override;
    // The post-match processing of the match shown, once.
    void OnScreenContinue() override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    bool OnBackKey() override { return false; }

    CQvnUIEsquemaGrande2* m_pEsquemaLocal = nullptr;
    CQvnUIEsquemaGrande2* m_pEsquemaVisitante = nullptr;
    // The match the screen stands for while it waits for the manager to go on: its ratings and its shoot-out
    // are made once however often Init runs (a refresh, a re-entry).
    CQvnPartido* m_pPartido = nullptr;
    bool m_bPendiente = false;
};
