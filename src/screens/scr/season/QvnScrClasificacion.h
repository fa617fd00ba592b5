#pragma once
// The standings: a league table of the group and match week that the Lua
// half's filters select, computed by the program each time the Lua half
// raises "OnChangeRank" on the screen; empty until then.
#include "core/QvEDArray.h"
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITablaDescriptor.h"

class CQvnEquipoLiga;
class CQvnLeagueGroup;
class CQvnUITabla;

class CQvnUITablaDescClasificacion : public CQvnUITablaDescriptorModular
{
public:
    ~CQvnUITablaDescClasificacion() override;
    const char* GetClassName() const override { return "CQvnUITablaDescClasificacion"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 1282.0f, .m_fHeight = 776.0f, .m_fFilaHeight = 37.0f};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    uint32_t GetNumFilas() override;
    // The row's record as an "EquipoLiga" (a blank row of the free-agents club past the computed ones), then
    // the week.
    void PushRowArgs(CLuaParams& call, uint32_t row) override;
    // The group's table after the week, in place of the rows shown before; no group shows none.
    void SetSelection(CQvnLeagueGroup* group, int32_t week);

    CQvnLeagueGroup* m_pGroup = nullptr;
    TQvEDArray<CQvnEquipoLiga> m_arrFilas;
    int32_t m_iWeek = 0;
};

class CQvnScrClasificacion : public CQvnUIScreen
{
public:
    CQvnScrClasificacion() : CQvnUIScreen(QvnScreenName::kClasificacion) {}

    void Init() override;
    // Also drops the screen's "OnChangeRank" handlers, so that the next entry has one.
    void Reset() override;
    void OnScreenEnter() override { PlayScreenIn(); }
    void OnScreenExit(const tDoneFunction& done) override { PlayScreenOut(done); }
    void ShowAssistantNotice(CQvnUser* user) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_competiciones_1200"); }
    int32_t GetCategory() const override { return 4; }

    // The Lua half's choice changed (user data: the screen).
    static void OnChangeRank(CQvEUIElement* element, void* screen);

    CQvnUITabla* m_pTabla = nullptr;
};
