// The player's card: the window that opens over any screen when the manager
// clicks a player. The script's PlayerWindow.Init lays the card out from
// what the manager may know of the player; the program works the action
// buttons the script made, found by their names: contract, renewal and
// offer (the offer window), loan request, scouting analysis, the loan and
// transfer lists, youth promotion and demotion, dismissal, the shirt number
// and the offers received.
#pragma once

#include <cstdint>

#include "core/math/QvEMath.h"
#include "screens/windows/QvnUIBoxWindow.h"

class CQvnEquipo;
class CQvnJugador;
class CQvnOfertaWindow;

class CQvnPlayerWindow : public CQvnUIBoxWindow
{
public:
    // What the manager may know of the player, in the order the script takes them.
    static constexpr int kNumInfo = 5;
    // The elements its Lua half must build: the received offers' button
    // always, and the offer action of another club's player who is not on
    // loan, or the contract action of a free agent. The other actions are
    // the script's to show by the player's situation.
    static constexpr const char* kOffersButton = "ver_ofertas_btn";
    static constexpr const char* kOfferAction = "hacer_oferta";
    static constexpr const char* kContractAction = "hacer_contrato";

    CQvnPlayerWindow(CQvnJugador* jugador, bool openOffer = false, bool closeAfterOffer = false);
    ~CQvnPlayerWindow() override;

    void Build();
    // Refreshes the screen or tells "change_fichajes" as the card changed the squad or the market, then slides out.
    void Hide() override;
    // The offer window for the player, or, while one opened from here is open, its closing.
    void OpenOfferWindow();
    void UpdateOffersButton(bool show);
    // The compensation of dismissing the player: his salary for the rest of the season, and 0.3 of it for each
    // further season of his contract.
    static int64_t Compensation(CQvnJugador* jugador);

    CQvnJugador* GetPlayer() const { return m_pJugador; }
    bool GetInfo(int i) const { return i >= 0 && i < kNumInfo && m_abInfo[i]; }
    bool IsSquadChanged() const { return m_bSquadChanged; }
    bool IsTransfersChanged() const { return m_bTransfersChanged; }
    CQvnOfertaWindow* GetOfferWindow() const;
    CQvEUIElement* GetOffersButton() const { return m_pOffersButton; }

private:
    bool IsLeaving() const;
    bool IsArriving() const;
    void CallScript(bool own, bool onLoan, bool leaving, bool arriving, bool incomplete);
    void BindButtons();
    static void OnOfferButtonClick(CQvEUIElement* sender, void* window);
    static void OnShirtNumberClick(CQvEUIElement* sender, void* window);
    static void OnShirtNumberChanged(CQvEUIElement* sender, void* window);
    static void OnAnalysisClick(CQvEUIElement* sender, void* window);
    static void OnAnalysisConfirmed(CQvEUIElement* dialog, void* unused);
    static void OnPromoteClick(CQvEUIElement* sender, void* window);
    static void OnDemoteClick(CQvEUIElement* sender, void* window);
    static void OnDismissClick(CQvEUIElement* sender, void* window);
    static void OnDismissConfirmed(CQvEUIElement* dialog, void* unused);
    static void OnLoanRequestClick(CQvEUIElement* sender, void* window);
    static void OnLoanListToggle(CQvEUIElement* sender, void* window);
    static void OnTransferListToggle(CQvEUIElement* sender, void* window);
    static void OnOffersButtonClick(CQvEUIElement* sender, void* window);
    static void OnOffersChanged(CQvEUIElement* sender, void* window);
    static void OnOfferSent(CQvEUIElement* sender, void* window);
    static void OnOfferWindowGone(CQvEUIElement* sender, void* window);
    // The player window a dialog was opened from, when it is still there.
    static CQvnPlayerWindow* OwnerOf(CQvEUIElement* dialog);

    CQvnJugador* m_pJugador;
    CQvnEquipo* m_pEquipo = nullptr;
    CQvEUIElement* m_pOffersButton = nullptr;
    CQvEUIElementRef m_tOfferWindow;
    CQvEVector2 m_vOfferOrigin{0.0f, 0.0f};
    CQvEUIElement* m_pBigShirt = nullptr;
    bool m_abInfo[kNumInfo] = {};
    bool m_bSquadChanged = false;
    bool m_bTransfersChanged = false;
    bool m_bCloseAfterOffer = false;
};
