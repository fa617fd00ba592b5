#pragma once
// The staff screen: the manager's employees and, for each staff role, the
// candidates the board offers; a new offer is drawn each time the screen is
// built. Its page and its hiring belong to its Lua half.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrEmpleados : public CQvnUIScreen
{
public:
    CQvnScrEmpleados() : CQvnUIScreen(QvnScreenName::kEmpleados) {}
    void Init() override;
    void OnScreenEnter() override { PlayScreenIn(); }
    void OnScreenExit(const tDoneFunction& done) override { PlayScreenOut(done); }
    void ShowAssistantNotice(CQvnUser* user) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_finanzas_1200"); }
    int32_t GetCategory() const override { return 4; }
};
