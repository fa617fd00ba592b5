#pragma once
// The line-up screen: the manager drags his players between the starters,
// the substitutes and (between matches) the players left out; a position
// pitch and a player card follow the player under the mouse, and a label by
// each starting slot tells how he would perform there. One object per name:
// Scr_Alineacion between matches, Scr_AlineacionPrevio before a match,
// Scr_AlineacionPartido at a break of one, where the moves are the match's
// substitutions and a box counts those left.
#include "core/QvEDArray.h"
#include "screens/frame/QvnUIScreen.h"

class CQvEUILabel;
class CQvnEquipo;
class CQvnJugador;
class CQvnPartido;
class CQvnTablaManager;
class CQvnUICampoDemarcaciones;
class CQvnUIPlayerCard;
class CQvnUITabla;

class CQvnScrAlineacion : public CQvnUIScreen
{
public:
    static constexpr uint32_t kSlots = 11;

    // One object per name: Scr_Alineacion, Scr_AlineacionPartido or Scr_AlineacionPrevio.
    explicit CQvnScrAlineacion(const char* name);
    // The labels are the screen's children: only the list goes.
    ~CQvnScrAlineacion() override = default;

    void FrameMove(float dt) override;
    // A left-button release on the screen itself is taken.
    bool OnInput(const SQvEUIInput& input) override;
    void Init() override;
    // Keeps the animations: the labels and the card follow the mouse across entries.
    void Reset() override {}
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    void ShowAssistantNotice(CQvnUser* user) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    int32_t GetCategory() const override { return 0; }
    // The staff pick a valid eleven for the current match's competition.
    void RunAutomatedTask(CQvnUser* user) override;

    // Follows the player under the mouse: the demarcation marks, the pitch, the labels and the card.
    void FrameMoveElement(float dt);

    // The tables' value-changed handlers and the pitch's (user data: the screen).
    static void OnLineUpChanged(CQvEUIElement* sender, void* screen);
    static void OnMatchLineUpChanged(CQvEUIElement* sender, void* screen);
    static void OnPickerChanged(CQvEUIElement* sender, void* screen);

    // "%d / %d": the substitutions left once the moves made are counted, and the maximum (7 in a friendly).
    static CQvEString SubstitutionsText(const CQvnPartido* partido, CQvnEquipo* club);
    // A label's colour for a player worth `rendimiento` where the occupant is worth `ocupante` (percent).
    static CQvEColor PerformanceColour(int32_t rendimiento, int32_t ocupante, bool puedeJugar);

    bool IsMatchContext() const { return m_bPartidoContext; }
    CQvnUITabla* GetTablaTitulares() const { return m_pTablaTitulares; }
    CQvnUITabla* GetTablaSuplentes() const { return m_pTablaSuplentes; }
    CQvnUITabla* GetTablaNoConvocados() const { return m_pTablaNoConvocados; }
    CQvnTablaManager* GetTablaManager() const { return m_pTablaManager; }
    CQvEUILabel* GetLabelCambios() const { return m_pLabelCambios; }
    CQvEUILabel* GetRendimientoLabel(uint32_t slot) const
    {
        return slot < m_arrRendimientos.count ? m_arrRendimientos[slot] : nullptr;
    }
    CQvnJugador* GetShownPlayer() const { return m_pShownPlayer; }

private:
    void BuildChangesPanel();
    void BuildPerformanceLabels();
    // The player of the row of interest: a table's highlighted row, else its hovered one.
    CQvnJugador* PlayerOfInterest() const;
    void ShowPerformance(CQvnJugador* jugador);
    void HidePerformance();
    // The badges, the card and the morale of the first eleven after a move.
    void AfterLineUpChange();
    CQvnEquipo* Club() const;

    bool m_bPartidoContext = false;
    bool m_bPrevio = false;
    CQvnUITabla* m_pTablaTitulares = nullptr;
    CQvnUITabla* m_pTablaSuplentes = nullptr;
    CQvnUITabla* m_pTablaNoConvocados = nullptr;
    CQvnTablaManager* m_pTablaManager = nullptr;
    CQvnUIPlayerCard* m_pPlayerCard = nullptr;
    CQvEUIElement* m_pPanelCambios = nullptr;
    CQvEUILabel* m_pLabelCambios = nullptr;
    CQvnPartido* m_pPartido = nullptr;
    CQvnUICampoDemarcaciones* m_pCampoDemarcaciones = nullptr;
    TQvEDArray<CQvEUILabel*> m_arrRendimientos;
    // The player the labels and the card show; the elements above live while the screen's tree does.
    CQvnJugador* m_pShownPlayer = nullptr;
    CQvEUIElementRef m_tTree;
};
