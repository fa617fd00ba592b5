#pragma once
// The squad screen: the players of the manager's club, each with his status
// (new, on loan, renewal talks, listed, promoted, retiring, leaving, sold),
// in the present squad, next season's squad or the youth team as the filter
// chooses; pointing at a row shows the player's card and statistics, a click
// opens the player window. The youth screen is the same screen built for the
// youth list alone, without the filter.
#include <vector>

#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITablaDescriptor.h"

class CQvnJugador;
class CQvnUIBoxFilter;
class CQvnUIPlayerCard;
class CQvnUITabla;

class CQvnUITablaDescriptorPlantilla : public CQvnUITablaDescriptorModularJugs
{
public:
    CQvnUITablaDescriptorPlantilla(const std::vector<CQvnJugador*>& jugadores, bool juveniles);
    const char* GetClassName() const override { return "CQvnUITablaDescriptorPlantilla"; }
    static constexpr SQvnTablaShape kShape = {
        .m_fWidth = 1284.0f, .m_fFilaHeight = 37.0f, .m_bScrollable = true, .m_eHover = EQvnTablaHover::Shown};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    // The youth table grows with its rows.
    float GetHeight() override;
    // The player window of the row's player, with its offers at once when the click fell on the row's
    // offers cell (the eighth of nine); a row past the list does nothing.
    void OnRowActivate(uint32_t row) override;
    // The row's demarcation cell fades in, and out again.
    void OnRowEnter(uint32_t row) override;
    void OnRowExit(uint32_t row) override;
    // Sorted rows are bound again to their players.
    void Sort(const CQvEString& field, int32_t mode) override;
    // The row's player, his live offers and his status as {color, text}.
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    // The rows become the players of the list, each bound under "Jugador".
    void SetRows(const std::vector<CQvnJugador*>& jugadores);
    // The status text and its colour as this table shows them.
    CQvEString GetStatus(CQvnJugador* jugador, CQvEColor& colour) const;

    bool m_bJuvenil;

private:
    void BindRows();
};

class CQvnScrPlantilla : public CQvnUIScreen
{
public:
    CQvnScrPlantilla();
    ~CQvnScrPlantilla() override;

    void Init() override { Build(false); }
    void OnScreenEnter() override { PlayScreenIn(); }
    // The screen leaves; a tooltip still shown goes at once.
    void OnScreenExit(const tDoneFunction& done) override;
    void ShowAssistantNotice(CQvnUser* user) override;
    // The lists again from the club, the filter's list in the table; the elements stay.
    void Refresh() override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_fichajes_1200"); }
    int32_t GetCategory() const override { return 3; }
    // The sporting director's contract renewals for the club.
    void RunAutomatedTask(CQvnUser* user) override;

    void Build(bool juveniles);
    void BuildLists();
    // The list the filter's option names: 0 the squad, 1 next season's, any other the youth team.
    const std::vector<CQvnJugador*>& GetList(int32_t option) const;

    // The table's pointed row changed (user data: the screen).
    static void OnChangeOver(CQvEUIElement* table, void* screen);
    // The filter's option changed (user data: the screen).
    static void OnFilterChanged(CQvEUIElement* filter, void* screen);

    CQvnUITabla* m_pTabla = nullptr;
    CQvnUIPlayerCard* m_pPlayerCard = nullptr;
    CQvnUIBoxFilter* m_pFilter = nullptr;
    std::vector<CQvnJugador*> m_vActual;
    std::vector<CQvnJugador*> m_vProxima;
    std::vector<CQvnJugador*> m_vJuveniles;

protected:
    // The youth screen, which is this screen for the club's young players.
    explicit CQvnScrPlantilla(const char* name);

private:
    CQvnUITablaDescriptorPlantilla* Descriptor() const;
};
