// The penalty shoot-out window ("penalties"): the manager orders his takers,
// every kick is decided before it is shown, sudden death opens one round at a
// time, and the decided shoot-out is stored in the match record. Inside the
// 3-D match the pitch plays each kick with the outcome decided here.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "ui/controls/QvEUIWindow.h"

class CQvEUIFrame;
class CQvEUIIcon;
class CQvEUILabel;
class CQvnEquipo;
class CQvnJugador;
class CQvnPartido;
class CQvnTablaManager;
class CQvnUITabla;

class CQvnUIPenaltyWin : public CQvEUIWindow
{
public:
    // Outcome of one kick: 0 to 3 the ways of missing, 4 scored.
    using FailType = int32_t;
    static constexpr FailType GOL = 4;
    static constexpr uint32_t RONDAS = 5;
    static constexpr uint32_t FILAS_RESULTADO = 8;

    CQvnUIPenaltyWin(CQvnEquipo* local, CQvnEquipo* visitante);
    ~CQvnUIPenaltyWin() override;

    void Build();
    void AutoSelectTakers();
    static void OnOkClick(CQvEUIElement* clicked, void* window);
    void ShowKick(uint32_t index, bool local);
    void OnKickShown(uint32_t index, bool local);
    void ShowStarters(bool local);
    void HideStarters(bool local);
    void PlayKickSound(CQvEString sound);

    TQvEDArray<CQvnJugador*>& GetLanzadores(bool local)
    {
        return local ? m_arrLanzadoresLocal : m_arrLanzadoresVisitante;
    }
    TQvEDArray<CQvnJugador*>& GetTitulares(bool local) { return local ? m_arrTitularesLocal : m_arrTitularesVisitante; }
    TQvEDArray<bool>& GetGoles(bool local) { return local ? m_arrGolesLocal : m_arrGolesVisitante; }
    TQvEDArray<FailType>& GetFallos(bool local) { return local ? m_arrFallosLocal : m_arrFallosVisitante; }
    CQvnEquipo* GetEquipo(bool local) const { return local ? m_pEquipoLocal : m_pEquipoVisitante; }
    bool IsHuman(bool local) const;
    // The taker of the side's kick k: the listed one, the list again from the
    // top when it is shorter than the kicks; none without takers.
    CQvnJugador* GetTaker(bool local, uint32_t kick);

    void SetReady(bool local);
    void ClearReady(bool local);
    bool IsReady(bool local) const { return local ? m_bListoLocal : m_bListoVisitante; }

    static void OnNeedReFill(CQvEUIElement* sender, void* window);
    static void OnNeedReFillFila(CQvEUIElement* sender, void* window);
    static void OnSwapJugadores(CQvEUIElement* sender, void* window);

    // --- The decision steps, apart from the elements ---
    // The end of the choice: decides the pending kicks, the first kicker and
    // the early end. Answers whether the window shows the kicks itself.
    bool DecideKicks();
    // Decides the round's pending kicks of both sides and, in the regulation
    // kicks, who kicks first; answers how many kicks a side got.
    uint32_t DrawKicks();
    // Cuts the scored flags where the regulation kicks are already decided.
    void CutEarlyEnd(uint32_t n);
    // Whether the shown kicks decide the shoot-out.
    bool IsShownDecided() const;
    // After the last shown kick of a tie: one more round.
    void OpenSuddenDeath();
    // Stores the decided shoot-out and hands the fixture to its competition.
    void StoreResult();
    // Goals among the first n flags.
    static uint32_t CountGoals(const TQvEDArray<bool>& goles, uint32_t n);
    // Fills the side's starters: the first eleven of the line-up order who may play the match's competition.
    void FillStarters(bool local);
    // The takers that the table counts as complete for the side: the rounds,
    // or every starter who may be dragged when there are fewer.
    uint32_t TakersNeeded(bool local);
    // Whether starter i of the side may be dragged into the takers.
    bool CanDragStarter(bool local, uint32_t index);

    CQvnPartido* GetPartido() const;
    static bool InSimulator();

    CQvEUIElement* m_pBlurLocal = nullptr;
    CQvEUIElement* m_pBlurVisitante = nullptr;
    CQvnUITabla* m_pTablaLanzadoresLocal = nullptr;
    CQvnUITabla* m_pTablaLanzadoresVisitante = nullptr;
    CQvnUITabla* m_pTablaTitularesLocal = nullptr;
    CQvnUITabla* m_pTablaTitularesVisitante = nullptr;
    CQvnTablaManager* m_pTablaManager = nullptr;
    CQvnEquipo* m_pEquipoLocal;
    CQvnEquipo* m_pEquipoVisitante;
    uint32_t m_uRondas = RONDAS;
    uint32_t m_uMaxRondasExtra = 1000;
    TQvEDArray<bool> m_arrGolesLocal;
    TQvEDArray<bool> m_arrGolesVisitante;
    TQvEDArray<FailType> m_arrFallosLocal;
    TQvEDArray<FailType> m_arrFallosVisitante;
    uint32_t m_uMostradosLocal = 0;
    uint32_t m_uMostradosVisitante = 0;
    TQvEDArray<CQvnJugador*> m_arrLanzadoresLocal;
    TQvEDArray<CQvnJugador*> m_arrTitularesLocal;
    TQvEDArray<CQvnJugador*> m_arrLanzadoresVisitante;
    TQvEDArray<CQvnJugador*> m_arrTitularesVisitante;
    CQvEUIElement* m_pBotonOk = nullptr;
    CQvEUIFrame* m_pPanel = nullptr;
    bool m_bListoLocal = false;
    bool m_bListoVisitante = false;
    bool m_bEmpiezaLocal = true;
    bool m_bEdicion = true;
    TQvEDArray<CQvEUILabel*> m_arrNombresLocal;
    TQvEDArray<CQvEUILabel*> m_arrResultadosLocal;
    TQvEDArray<CQvEUIIcon*> m_arrIconosLocal;
    TQvEDArray<CQvEUILabel*> m_arrNombresVisitante;
    TQvEDArray<CQvEUILabel*> m_arrResultadosVisitante;
    TQvEDArray<CQvEUIIcon*> m_arrIconosVisitante;
    // Kicks of each side whose display has started.
    uint32_t m_uPedidosLocal = 0;
    uint32_t m_uPedidosVisitante = 0;
    // Set once the result is stored: nothing is stored twice.
    bool m_bGuardado = false;
};

// Installs the 3-D match's calls into the window: its opening, its takers,
// its side flag, its outcomes and the showing of a kick.
void QvnInstallPenaltyWinHooks();
