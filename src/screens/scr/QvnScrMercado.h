#pragma once
// The transfer-market screen: every footballer his club has put on the
// transfer list or on the loan list, one list at a time behind a two-option
// filter. Pointing at a row shows the footballer's card, his club's name and
// shield and his positions on a small pitch; a click opens his player window,
// from which the manager makes an offer. Both lists are built anew from the
// game on every entry.
#include <cstdint>
#include <vector>

#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITablaDescriptor.h"

class CQvEUIFrame;
class CQvEUILabel;
class CQvnJugador;
class CQvnUIBoxFilter;
class CQvnUICampoDemarcaciones;
class CQvnUIPlayerCard;
class CQvnUIShield;
class CQvnUITabla;

// Opens the player window, from which the manager makes his offers, for the footballer with its two
// options (an offer opened at once, the window closed after it); the window adds itself to the interface.
// Null for no footballer.
CQvEUIElement* QvnOpenPlayerWindow(CQvnJugador* jugador, bool first, bool second);

// The market's player rows (also the base of the search's tables): a hover that fades each row's
// position cell in and out, a click that opens the player's window, and two further fill arguments.
class CQvnUITablaDescriptorMercado : public CQvnUITablaDescriptorModularJugs
{
public:
    CQvnUITablaDescriptorMercado(const std::vector<CQvnJugador*>& jugadores, const char* nombre);

    const char* GetClassName() const override { return "CQvnUITablaDescriptorMercado"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 1273.0f,
                                              .m_fHeight = 812.0f,
                                              .m_fFilaHeight = 37.0f,
                                              .m_bScrollable = true,
                                              .m_eHover = EQvnTablaHover::Shown};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    // A row of the list opens its player's window; a row past the list does nothing.
    void OnRowActivate(uint32_t row) override;
    void OnRowEnter(uint32_t row) override;
    void OnRowExit(uint32_t row) override;
    // The player, then his live offers and his weeks on the market (0 for a row past the list).
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    // Offers still alive for him: no analyses, none rejected (states 3 to 5), and one being sent only
    // when it is the current manager's club's.
    static int32_t CountLiveOffers(const CQvnJugador* jugador);
    // The season's weeks since he went on the market, at least 1.
    static int32_t WeeksOnMarket(const CQvnJugador* jugador);
};

class CQvnScrMercado : public CQvnUIScreen
{
public:
    CQvnScrMercado();

    void Init() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    void ShowAssistantNotice(CQvnUser* user) override;
    // Only the rows are bound again; the lists stay.
    void Refresh() override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_fichajes_1200"); }
    int32_t GetCategory() const override { return 3; }

    // Every footballer with a contract on his club's lists, each list in market order.
    static void BuildLists(std::vector<CQvnJugador*>& transfer, std::vector<CQvnJugador*>& loan);
    // Position line, then long name byte by byte, then id.
    static void SortMarket(std::vector<CQvnJugador*>& list);

    // The filter's option: the transfer list (0) or the loan list.
    void OnFilterChanged();
    // The right-hand panel follows the pointed row.
    void OnChangeOver();

    CQvnUITabla* m_pTabla = nullptr;
    CQvnUIBoxFilter* m_pFilter = nullptr;
    CQvnUIPlayerCard* m_pCard = nullptr;
    CQvEUILabel* m_pClubLabel = nullptr;
    CQvnUIShield* m_pClubShield = nullptr;
    CQvnUICampoDemarcaciones* m_pCampo = nullptr;
    CQvEUIFrame* m_pCampoFrame = nullptr;
    std::vector<CQvnJugador*> m_vTransferibles;
    std::vector<CQvnJugador*> m_vCedibles;

private:
    static void OnFilterEvent(CQvEUIElement* sender, void* screen);
    static void OnChangeOverEvent(CQvEUIElement* sender, void* screen);
    // The frame and the label fade together to the alpha.
    void FadePanel(float alpha);
};
