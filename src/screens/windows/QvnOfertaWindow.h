// The window in which the manager writes an offer for one player and sends
// it: a transfer for another club's player (fee, up to two of his own
// players in exchange, the contract and when the player joins), a contract
// for a free agent, or a renewal for one of his own. Beside it the offer his
// sporting director thinks ideal and the player's contract as far as the
// manager may know it. Opened on an existing offer it edits that one, and
// sending stays off until something differs. It tells its opener "accept"
// once sent and "cancel" whenever it goes.
#pragma once

#include <cstdint>

#include "club/offers/QvnOferta.h"
#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "ui/controls/QvEUIWindow.h"

class CQvEUIFrame;
class CQvnJugador;
class CQvnUIBoxButton;
class CQvnUIInputMoney;
class CQvnUIInputOption;
class CQvnUIInputPlayer;

class CQvnOfertaWindow : public CQvEUIWindow
{
public:
    // `origin`: the screen point the window grows from.
    CQvnOfertaWindow(CQvnJugador* jugador, CQvnOferta* oferta, const CQvEVector2& origin);
    ~CQvnOfertaWindow() override;

    void Build();
    CQvEUIElement* CreateContractPanel(CQvnJugador* jugador, bool known);
    // Runs "cancel", then hides.
    void Hide() override;

    // The working offer follows the inputs; with an open offer, sending is on only when something differs.
    static void OnValueChanged(CQvEUIElement* sender, void* window);
    static void OnAcceptClick(CQvEUIElement* sender, void* window);
    static void OnCloseClick(CQvEUIElement* sender, void* window);

    const CQvnOferta& GetWorkingOffer() const { return m_tOferta; }
    CQvEUIFrame* GetTransferSection() const { return m_pTransfer; }
    CQvEUIFrame* GetPlayerSection() const { return m_pPlayerSection; }
    CQvEUIElement* GetIdealPanel() const { return m_pIdeal; }
    CQvEUIElement* GetContractPanel() const { return m_pContract; }
    CQvEUIFrame* GetMainPanel() const { return m_pMain; }
    CQvnUIInputMoney* GetFeeInput() const { return m_pFee; }
    CQvnUIInputPlayer* GetExchangeInput(uint32_t i) const { return i == 0 ? m_pExchange1 : m_pExchange2; }
    CQvnUIInputMoney* GetSalaryInput() const { return m_pSalary; }
    CQvnUIInputMoney* GetClauseInput() const { return m_pClause; }
    CQvnUIInputOption* GetYearsInput() const { return m_pYears; }
    CQvnUIInputOption* GetIncorporationInput() const { return m_pIncorporation; }
    CQvnUIBoxButton* GetSendButton() const { return m_pSend; }
    CQvnUIBoxButton* GetCloseButton() const { return m_pCloseButton; }
    bool IsRenewal() const { return m_bRenovacion; }
    // The seasons left on the player's contract, signed (a youth player: until he is 22, at least 1).
    int32_t YearsLeft() const;

private:
    bool HasClub() const;
    bool IsOpenOffer() const;
    void ForgetOfferIfGone();
    void BuildTransferSection(const CQvnOferta* open, bool known);
    void BuildPlayerSection(const CQvnOferta* open, bool known);
    void FillIdealPanel(const CQvnOferta& ideal);
    void ExpandOrCollapse();
    void RebuildWorkingOffer();
    // The exchanged players' ids: the first input's, then the second's when set and another player.
    TQvEDArray<uint32_t> ExchangeIds() const;
    int32_t IncorporationIndex() const;

    CQvEUIFrame* m_pTransfer = nullptr;
    float m_fTransferHeight = 0.0f;
    CQvEUIFrame* m_pPlayerSection = nullptr;
    CQvnUIInputMoney* m_pFee = nullptr;
    CQvnUIInputPlayer* m_pExchange1 = nullptr;
    CQvnUIInputPlayer* m_pExchange2 = nullptr;
    CQvnUIInputMoney* m_pSalary = nullptr;
    CQvnUIInputMoney* m_pClause = nullptr;
    CQvnUIInputOption* m_pYears = nullptr;
    CQvnUIInputOption* m_pIncorporation = nullptr;
    CQvnUIBoxButton* m_pSend = nullptr;
    CQvnUIBoxButton* m_pCloseButton = nullptr;
    CQvEUIElement* m_pIdeal = nullptr;
    CQvEUIElement* m_pContract = nullptr;
    CQvEUIFrame* m_pMain = nullptr;
    CQvnJugador* m_pJugador;
    CQvnOferta* m_pOferta;
    bool m_bRenovacion = false;
    CQvnOferta m_tOferta;
    int64_t m_iSentFee = 0;
    TQvEDArray<uint32_t> m_arrSentPlayers;
    int64_t m_iSentSalary = 0;
    int64_t m_iSentClause = 0;
    int32_t m_iSentYears = 0;
    bool m_bSentImmediate = false;
    CQvEVector2 m_vOrigin;
};
