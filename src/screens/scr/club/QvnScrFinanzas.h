#pragma once
// The finances screen: the club's accounts, drawn by the Lua half from the
// club's finances.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnEquipo;

class CQvnScrFinanzas : public CQvnUIScreen
{
public:
    CQvnScrFinanzas() : CQvnUIScreen(QvnScreenName::kFinanzas) {}
    void Init() override;
    void OnScreenEnter() override { PlayScreenIn(); }
    void OnScreenExit(const tDoneFunction& done) override { PlayScreenOut(done); }
    void ShowAssistantNotice(CQvnUser* user) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_finanzas_1200"); }
    int32_t GetCategory() const override { return 4; }

    // The manager's club, as Init found it.
    CQvnEquipo* m_pEquipo = nullptr;
};
