#pragma once
// The tactics screen: the club's formation, play style, balance, the
// starters' roles and, with the custom style, their own instructions. Four
// views show the same eleven: the starters' table, the tactics pitch with
// their figurines, the scheme chooser and the position pitch; the style,
// balance, role and instruction controls are built by the Lua half under
// "tactics_back_frame" and wired here. Every change goes to the club at once.
// One object per name: Scr_Tacticas between matches, Scr_TacticasPrevio
// before a match and Scr_TacticasPartido during one (also the substitution
// screen that the 3-D match opens over itself).
#include "club/QvnTactica.h"
#include "core/QvEDArray.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITablaDescriptorAlineacionModular.h"

class CQvnEquipo;
class CQvnJugador;
class CQvnTablaManager;
class CQvnUIBoxButton;
class CQvnUIBoxFilter;
class CQvnUICampoDemarcaciones;
class CQvnUICampoTacticas;
class CQvnUIEsquemasTactica;
class CQvnUIInputOption;
class CQvnUITabla;

// The starters of the tactics screen, in line-up order: rows can be selected
// and swapped; during a match the goalkeeper's row takes only a player who
// may play, and its player leaves only for such a player's row.
class CTablaDescriptorTacticas : public CQvnUITablaDescriptorAlineacionModular
{
public:
    // `partido`: on a screen of a match (during it or just before it).
    CTablaDescriptorTacticas(CQvnEquipo* equipo, bool partido);
    const char* GetClassName() const override { return "CTablaDescriptorTacticas"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 765.0f,
                                              .m_fHeight = 444.0f,
                                              .m_fFilaHeight = 37.0f,
                                              .m_bSelection = true,
                                              .m_bScrollable = true,
                                              .m_bDrag = true,
                                              .m_eHover = EQvnTablaHover::Shown,
                                              .m_bDropOnTable = true};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    void OnTablaBuilt(CQvnUITabla* tabla) override;
    bool IsRowDropTarget(uint32_t) override { return true; }
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    bool CanDropOnRow(uint32_t row, const SRowObject* entry) override;
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    // The rows again from the club: its first eleven, each bound as "JugadorTitular".
    void TakeRows();
    // Injured, suspended in the current match's competition, or barred from the current match.
    static bool IsUnavailable(CQvnJugador* jugador);

    bool m_bPartidoContext;
};

class CQvnScrTacticas : public CQvnUIScreen
{
public:
    // One object per name: Scr_Tacticas, Scr_TacticasPartido or Scr_TacticasPrevio.
    explicit CQvnScrTacticas(const char* name);

    // A left-button release on the screen itself drops the selection.
    bool OnInput(const SQvEUIInput& input) override;
    void Init() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    // Between matches: the assistant warns of a formation with fewer than 2 defenders, 3 midfielders or 1 forward.
    void OnScreenLeave() override;
    void ShowAssistantNotice(CQvnUser* user) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    int32_t GetCategory() const override { return 0; }
    // The staff set the roles for the current match.
    void RunAutomatedTask(CQvnUser* user) override;

    // The instruction inputs for the player (shown with the custom style), and his role's.
    void ShowInstructions(bool show, CQvnJugador* jugador);

    // The handlers (user data: the screen).
    static void OnRowSelected(CQvEUIElement* sender, void* screen);
    static void OnRowHover(CQvEUIElement* sender, void* screen);
    static void OnTableChanged(CQvEUIElement* sender, void* screen);
    static void OnFigurinePressed(CQvEUIElement* sender, void* screen);
    static void OnPitchPressed(CQvEUIElement* sender, void* screen);
    static void OnPitchSwap(CQvEUIElement* sender, void* screen);
    static void OnPlayerOnCell(CQvEUIElement* sender, void* screen);
    static void OnFigurineOver(CQvEUIElement* sender, void* screen);
    static void OnFigurineExit(CQvEUIElement* sender, void* screen);
    static void OnRolChanged(CQvEUIElement* sender, void* screen);
    static void OnInstructionChanged(CQvEUIElement* sender, void* screen);
    static void OnBalanceClicked(CQvEUIElement* sender, void* screen);
    static void OnStyleChanged(CQvEUIElement* sender, void* screen);
    static void OnEsquemaChanged(CQvEUIElement* sender, void* screen);
    static void OnAddEsquema(CQvEUIElement* sender, void* screen);

    bool IsMatchContext() const { return m_bPartidoContext; }
    CQvnUITabla* GetTabla() const { return m_pTabla; }
    CQvnTablaManager* GetTablaManager() const { return m_pTablaManager; }
    CQvnUICampoTacticas* GetCampo() const { return m_pCampo; }
    CQvnUICampoDemarcaciones* GetCampoDemarcaciones() const { return m_pCampoDemarcaciones; }
    CQvnUIEsquemasTactica* GetEsquemas() const { return m_pEsquemas; }
    CQvnUIInputOption* GetInputRol() const { return m_pInputRol; }
    CQvnUIInputOption* GetInputPase() const { return m_pInputPase; }
    CQvnUIBoxButton* GetBalanceButton(int32_t n) const { return n >= 0 && n < 5 ? m_apBalance[n] : nullptr; }

private:
    CQvnEquipo* Club() const;
    CTablaDescriptorTacticas* Descriptor() const;
    // The player of the pitch's selected figurine, or none.
    CQvnJugador* SelectedPlayer() const;
    bool HasSelectedFigurine() const;
    // The play style the style filter shows (the club's when there is no filter).
    int32_t FilterStyle() const;
    int32_t ClubStyle() const;
    void FindScriptControls();
    // The row list again from the club and the rows filled again.
    void ResyncTable();
    // The position pitch shows the player, or the club without one.
    void ShowOnPicker(CQvnJugador* jugador);
    // The style's description and the custom style's input, for the style shown.
    void ShowStyleDescription(bool visible);
    void ShowInstructionsForSelection();
    // The selected figurine's player takes the role at the role input's selected entry.
    void ApplyRoleInput();
    void DeselectBalance();
    // The figurines placed again on the tactic's cells, the selection kept.
    void RefreshPitch();
    // The cells of the figurines on the pitch, by line-up index.
    TQvEDArray<TPlayerPos> FigurineCells() const;

    // The scheme chooser's part.
    void BuildSchemeChooser(CQvnEquipo* club);
    void StoreCustomScheme(const TQvEDArray<TPlayerPos>& cells);
    void ApplyChosenScheme();
    void AddSchemeFromChooser();

    bool m_bPartidoContext = false;
    // Set while the screen itself highlights a figurine: the pitch's notice of it is not a mouse over.
    bool m_bHighlighting = false;
    CQvnUITabla* m_pTabla = nullptr;
    CQvnTablaManager* m_pTablaManager = nullptr;
    CQvEUIElement* m_pCajaCampo = nullptr;
    CQvnUICampoTacticas* m_pCampo = nullptr;
    CQvnUICampoDemarcaciones* m_pCampoDemarcaciones = nullptr;
    CQvnUIEsquemasTactica* m_pEsquemas = nullptr;
    CQvnUIInputOption* m_pInputPase = nullptr;
    CQvnUIInputOption* m_pInputTiro = nullptr;
    CQvnUIInputOption* m_pInputConduccion = nullptr;
    CQvnUIInputOption* m_pInputPortero = nullptr;
    CQvnUIInputOption* m_pInputRol = nullptr;
    CQvEUIElement* m_pLabelPase = nullptr;
    CQvEUIElement* m_pLabelTiro = nullptr;
    CQvEUIElement* m_pLabelConduccion = nullptr;
    CQvEUIElement* m_pLabelPortero = nullptr;
    CQvEUIElement* m_pLabelRol = nullptr;
    CQvnUIBoxButton* m_apBalance[5] = {};
    CQvEUIElement* m_pPersInput = nullptr;
    CQvEUIElement* m_pLabelStyleDesc = nullptr;
    CQvnUIBoxFilter* m_pFilterStyles = nullptr;
    // The roles the role input lists, in its order.
    TQvEDArray<int32_t> m_arrRoles;
};
