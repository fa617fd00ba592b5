#pragma once
// The team map: a map of Europe with a marker per country, and a browser of
// every club by country and competition (up to 30 shields at a time, built by
// the Lua half). A shield opens the club's squad window, from which the
// manager opens a player's window or asks his sporting director for an
// analysis. The preseason screen embeds its own map as a club selector: it
// keeps clubs off the map, and hears of the club chosen (the element's
// change-value callback) and of the map closed (its cancel callback).
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/QvEDArray.h"
#include "screens/frame/QvnUIScreen.h"

class CQvEUIIcon;
class CQvnEquipo;
class CQvnJugador;
class CQvnUIDropdown;

class CQvnScrMapaEquipos : public CQvnUIScreen
{
public:
    static constexpr uint32_t kNumPaises = 44;
    static constexpr uint32_t kNumCompeticiones = 6;
    static constexpr uint32_t kNumEscudos = 30;

    struct SPaisMapa
    {
        int32_t id;
        float x, y;
    };
    // The map's countries in list order, with their markers' places.
    static const SPaisMapa kPaises[kNumPaises];

    CQvnScrMapaEquipos();
    ~CQvnScrMapaEquipos() override;

    // Counts the hover sound's pause down.
    void LateFrameMove(float dt) override;
    // Keys are the screen's only while it is the current one (not embedded).
    bool OnInput(const SQvEUIInput& input) override;
    void Init() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_map_1200"); }
    virtual void BuildMapa();
    // Opens the club's squad window.
    virtual void OnEquipoSeleccionado(CQvnEquipo* club);

    // The browser shows one country's clubs of one competition.
    void ShowPais(int32_t pais, int32_t competicion);
    void HighlightPais(int32_t pais, bool pulse);
    void UnhighlightPais(int32_t pais);

    // The competition a club is shown under: its division, or for the third division 2 plus its group.
    static int32_t GetCompeticionIndex(const CQvnEquipo* club);
    // The map's country of that id (its place in the list); -1 for another.
    static int32_t GetIndicePais(int32_t pais);

    // A player picked in the squad window: his window opens, or (the analysis button) his analysis is
    // asked for.
    void OnPlayerPicked(CQvnJugador* jugador, bool analisis);
    // The confirmed analysis: the squad window closes, the offer starts as an analysis, the map goes back.
    void OnAnalisisConfirmed(CQvnJugador* jugador);
    // The club whose shield was clicked last; null when none or gone.
    CQvnEquipo* GetEquipoElegido() const;

    // The children made by BuildMapa before the browser (the map and the markers): the embedding
    // screen hides those after them.
    uint32_t GetNumBaseChildren() const { return m_uNumBaseChildren; }
    // Shows or hides the browser (every child after the base ones).
    void ShowControls(bool show);

    std::map<int32_t, int32_t> m_mapIndicePais;
    TQvEDArray<int32_t> m_arrPaisesListados;
    TQvEDArray<int32_t> m_arrPaisesResaltados;
    std::vector<std::pair<int32_t, int32_t>> m_vCompeticiones;
    std::map<std::pair<int32_t, int32_t>, std::vector<CQvnEquipo*>> m_mapEquiposCompeticion;
    std::set<CQvnEquipo*> m_setAtenuados;
    std::set<CQvnEquipo*> m_setExcluidos;
    CQvEUIIcon* m_pMarcador = nullptr;
    CQvnUIDropdown* m_pListaPaises = nullptr;
    CQvEUIElementRef m_tPlantillaWin;
    TQvEDArray<CQvEUIIcon*> m_arrMarcadoresPais;
    CQvEUIIcon* m_pMapa = nullptr;
    uint32_t m_uAnimMarcador = 0;
    float m_fPausaSonido = 0.0f;
    // By id: a club is never kept as a bare pointer cut to a number.
    int32_t m_iEquipoElegido = -1;
    int32_t m_iPaisMostrado = -1;
    uint32_t m_uNumBaseChildren = 0;
    // The player whose analysis waits for the manager's confirmation (by id).
    uint32_t m_uJugadorAnalisis = 0;

private:
    void ExcludeCurrentTeam();
    void CreateMarkers();
    void FillDropdown(int32_t localPosition);
    CQvEUIElement* FindBrowser(const char* name);
    void OnShieldEnter(CQvEUIElement* shield);
    void OnShieldExit();
    void OnShieldClick(CQvEUIElement* shield);
    void OnClose();

    static void OnCountryEvent(CQvEUIElement* sender, void* screen);
    static void OnCompetitionEvent(CQvEUIElement* sender, void* screen);
    static void OnShieldEnterEvent(CQvEUIElement* sender, void* screen);
    static void OnShieldExitEvent(CQvEUIElement* sender, void* screen);
    static void OnShieldClickEvent(CQvEUIElement* sender, void* screen);
    static void OnCloseEvent(CQvEUIElement* sender, void* screen);
    static void OnAnalisisOkEvent(CQvEUIElement* sender, void* screen);
    static void OnSelectPlayerEvent(CQvEUIElement* sender, void* screen);
    static void OnTransferEvent(CQvEUIElement* sender, void* screen);
    static CQvEUIElement* BuildQualityTip(CQvEUIElement* sender, void* screen);
};
