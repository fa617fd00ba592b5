#pragma once
// The game's single main object: the whole game model in memory (teams,
// players, calendar, users, profiles, name generators) and the small
// lookups and name services the rest of the game uses.
#include <cstdint>
#include <list>
#include <map>
#include <utility>
#include <vector>

#include "competitions/base/QvnListaCompeticiones.h"
#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/QvProperties.h"
#include "game/QvnCalendario.h"
#include "game/QvnPais.h"
#include "game/QvnRandomNames.h"
#include "game/QvnScreenLink.h"

class CQvnClubHostMain;
class CQvnCycle;
class CQvnGameData;
namespace pugi {
class xml_document;
}
class CQvnCompHostMain;
class CQvnCompeticion;
class CQvnEquipo;
class CQvnJugador;
class CQvnPartido;
class CQvnProfile;
class CQvnStadium;
class CQvnUser;
class IQvnScreen;

// The clubs by id. Lookups go through a dense index by id, built again
// after any change to the map (the map's own search was a hot spot).
class CQvnMapaEquipos : public std::map<int32_t, CQvnEquipo*>
{
    using Base = std::map<int32_t, CQvnEquipo*>;

public:
    CQvnEquipo*& operator[](int32_t id)
    {
        Cambiado();
        return Base::operator[](id);
    }
    template <typename... A> auto emplace(A&&... args)
    {
        Cambiado();
        return Base::emplace(std::forward<A>(args)...);
    }
    template <typename... A> auto insert(A&&... args)
    {
        Cambiado();
        return Base::insert(std::forward<A>(args)...);
    }
    template <typename K> auto erase(K&& what)
    {
        Cambiado();
        return Base::erase(std::forward<K>(what));
    }
    void clear()
    {
        Cambiado();
        Base::clear();
    }
    // The club of that id, or null; `encontrado` false when the map has no
    // such id (a null club stored under the id counts as found).
    CQvnEquipo* Buscar(int32_t id, bool& encontrado) const
    {
        if (m_bIndice && id >= 0 && static_cast<size_t>(id) < m_vecIndice.size())
        {
            const SEntrada& e = m_vecIndice[static_cast<size_t>(id)];
            encontrado = e.presente;
            return e.equipo;
        }
        return BuscarSinIndice(id, encontrado);
    }
    // The clubs in id order, as a walk of the map gives them.
    const std::vector<CQvnEquipo*>& EnOrden() const
    {
        if (!m_bIndice)
            Reconstruir();
        return m_vecOrden;
    }

private:
    static constexpr uint32_t kBusquedasParaIndice = 64;
    void Cambiado()
    {
        m_bIndice = false;
        m_uBusquedasSinIndice = 0;
    }
    void Reconstruir() const;
    CQvnEquipo* BuscarSinIndice(int32_t id, bool& encontrado) const;

    struct SEntrada
    {
        CQvnEquipo* equipo = nullptr;
        bool presente = false;
    };
    mutable std::vector<CQvnEquipo*> m_vecOrden;
    mutable std::vector<SEntrada> m_vecIndice;
    mutable bool m_bIndice = false;
    mutable uint32_t m_uBusquedasSinIndice = 0;
};

// Day events of the day-advance loop.
enum QVN_MAINEVENT : int32_t
{
    QVN_MAINEVENT_PLAY_LOCAL = 0,
    QVN_MAINEVENT_PLAY_VISITANTE,
    QVN_MAINEVENT_PLAYPARTIDO,
    QVN_MAINEVENT_PLAY_AGAIN,
    QVN_MAINEVENT_SHOWPANTALLA_EQUIPOSENCOMPETICION,
    QVN_MAINEVENT_SHOWPANTALLA_INICIOCOMPETICION,
    QVN_MAINEVENT_SHOWPANTALLA_FINALCOMPETICION,
    QVN_MAINEVENT_SHOWPANTALLA_SORTEOCOMPETICION,
    QVN_MAINEVENT_SHOWPANTALLA_PROMOCION,
    QVN_MAINEVENT_SHOWPANTALLA_OFERTAS,
    QVN_MAINEVENT_SHOWPANTALLA_RESUMENJORNADA,
    QVN_MAINEVENT_SHOWPANTALLA,
    QVN_MAINEVENT_SHOW_EQUIPOSENCOMPETICION,
    QVN_MAINEVENT_CHECK_DESPIDOS,
    QVN_MAINEVENT_MANAGE_MANAGERS,
    QVN_MAINEVENT_START_TEMPORADA,
    QVN_MAINEVENT_FINISH_TEMPORADA,
    QVN_MAINEVENT_NEW_TEMPORADA,
    QVN_MAINEVENT_CONTINUE,
    QVN_MAINEVENT_DO_PRETEMPORADA,
    QVN_MAINEVENT_INVALIDEVENT
};

struct SQvPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

class CQvnMain
{
public:
    static constexpr int32_t NUM_TIPOS_COMPETICION = 9;
    static constexpr int32_t NUM_STAGES = 13;

    struct SEvento
    {
        int32_t tipo;
        void* data;
        int32_t value;
        int32_t value2;
    };

    CQvnMain();
    ~CQvnMain();
    CQvnMain(const CQvnMain&) = delete;
    CQvnMain& operator=(const CQvnMain&) = delete;

    // Users and profiles.
    void SetCurrentUser(const CQvnUser* user);
    int32_t NextUser();
    // The current user is the last of the users.
    bool IsLastUser() const { return !m_vecUsers.empty() && m_uCurrentUser == m_vecUsers.size() - 1; }
    CQvnUser* GetCurrentUser() const;
    CQvnProfile* GetCurrentProfile() const;
    CQvnProfile* FindProfile(const CQvEString& uuid) const;
    uint32_t RemoveProfileAt(uint32_t index);
    void RemoveProfiles(const CQvEString& uuid);
    // A user lost his job.
    void ProcessGameOver(CQvnUser* user);
    // The current user's game ends, as his dismissal's does.
    void EndUserGame() { ProcessGameOver(GetCurrentUser()); }
    void StartNewGame();
    // Whether a human manager's club plays the fixture.
    bool IsHumanFixture(const CQvnPartido* partido) const;

    // The day loop's queue of day events.
    void PushEvento(int32_t tipo, void* data, int32_t value, int32_t value2);
    bool PopEvento(SEvento& evento);
    void RequestDayLoop() { m_bDayLoop = true; }

    // Competitions and fixtures.
    // The competition of that key; null for none or no key.
    CQvnCompeticion* GetCompeticion(const char* key) const;
    CQvnCompeticion* GetLiga(int32_t pais);
    CQvnCompeticion* GetCopa(int32_t pais);
    CQvnCompeticion* GetCopa2(int32_t pais);
    CQvnCompeticion* GetSupercopa(int32_t pais);
    CQvnPartido* GetNextPartido(CQvnEquipo* team);
    // The fixture's description by its competition.
    CQvEString& GetPartidoInfo(CQvnPartido* partido, CQvEString& out);

    // A decided knock-out tie: the ratings and morale that follow it.
    void OnPairingSolved(const CQvProperties& bag);
    void ApplyPairingSolved(int32_t tipo, int32_t stage, CQvnEquipo* winner, CQvnEquipo* loser);

    // Name and code tables.
    static int32_t GetTipoCompeticion(const char* name);
    static const char* GetTipoCompeticionName(int32_t index);
    static int32_t GetStage(const char* name);
    static const char* GetStageName(int32_t index);
    static int32_t GetDiaSemana(const char* name);
    static CQvEString GetNombreLesion(uint32_t tipo);
    static int32_t GetPosicionFromDemarcacion(int32_t demarcacion);
    static void GetPosicionMapa(int32_t demarcacion, SQvPoint& out);
    static void GetPosicionCampo(int32_t demarcacion, SQvPoint& out);

    // Music.
    void PlayMusic(int32_t style, float fadeSeconds, int32_t track, bool keep);
    void SetMusicStyle(int32_t style, int32_t track, bool keep);
    void StopMusic(float fadeSeconds);

    // User folders; the empty text when the documents folder cannot be had.
    CQvEString GetUserFolder(bool create) const;
    CQvEString GetProfileFolder(bool create) const;
    CQvEString GetEditorFolder(bool create) const;

    // Localized names.
    static CQvEString GetNombrePosicion(int32_t posicion);
    static CQvEString GetNombrePosicionLargo(int32_t posicion);
    static CQvEString GetNombreDemarcacion(uint32_t mask);
    static CQvEString GetNombreRol(int32_t rol);
    static CQvEString GetNombreEsquema(int32_t esquema);
    static CQvEString GetNombreEntrenamiento(int32_t entrenamiento);
    static CQvEString GetNombreEmpleado(int32_t tipo);
    static CQvEString GetNombreEmpleadoTipo(int32_t tipo, int32_t nivel);
    static CQvEString GetNombrePais(int32_t pais);
    static CQvEString GetIdentificadorPais(int32_t pais);
    static CQvEString GetNombreTipoCompeticion(int32_t tipo);
    static CQvEString GetNombreRank(uint32_t rank);
    CQvEString GetNombreCompeticion(const char* key, int32_t division, int32_t group, int32_t form);
    CQvEString GetNombreCompeticionObj(CQvnCompeticion* competicion, int32_t division, int32_t group, int32_t form);
    static CQvEString GetNombreCopaCompeticion(CQvnCompeticion* competicion);
    static CQvEString GetCompeticionId(int32_t tipo, int32_t pais);
    static CQvEString GetCompeticionIdDivision(int32_t tipo, int32_t pais, uint32_t division);

    // Lookups over the teams and players.
    CQvnEquipo* GetEquipo(int32_t id) const;
    CQvnJugador* GetJugador(int32_t id) const;
    CQvnStadium* GetEstadio(int32_t teamId) const;
    void GetEquiposPais(TQvEDArray<CQvnEquipo*>& out, int32_t pais, const TQvEDArray<CQvnEquipo*>* excluded) const;
    void GetEquiposEuropaOtrosPaises(TQvEDArray<CQvnEquipo*>& out, const TQvEDArray<CQvnEquipo*>& given) const;

    // Random names.
    CQvEString& GetRandomName(CQvEString& out, int32_t pais, int32_t style);

    // --- Start-up, frame hook, screens and the day loop -----------------------
    // Brings the game up once before the first frame.
    void Initialize();
    void FrameMove(float seconds);
    void GoToScreen(const char* name);
    void PushScreen(const char* name);
    // Requires a screen on the stack (HayScreensApiladas).
    void PopScreen();
    bool HayScreensApiladas() const { return !m_vecScreenStack.empty(); }
    IQvnScreen* GetScreen(const CQvEString& name) const;
    IQvnScreen* GetCurrentScreen() const { return GetScreen(m_sCurrentScreen); }
    IQvnScreen* GetNextScreen() const { return GetScreen(m_sNextScreen); }
    const CQvEString& GetCurrentScreenName() const { return m_sCurrentScreen; }
    void SetCurrentScreen(const CQvEString& name);
    void OnScreenExitDone(const CQvEString& name);
    void RefreshScreen();
    void SetBackground(const CQvEString& name, int32_t kind);
    void RunDayLoop();
    void NewTemporada();
    // The temperature and weather of a fixture played at home in `pais` in
    // `month` (1 to 12).
    void ElegirTiempo(int32_t pais, int32_t month, uint32_t flags);

    CQvEString m_sCurrentScreen;
    CQvEString m_sNextScreen;
    std::vector<CQvEString> m_vecScreenStack;
    // Screen registry: name to object; an entry may hold null.
    std::map<CQvEString, IQvnScreen*> m_mapScreens;
    bool m_bSwitching = false;
    // The screen a change in progress enters: a request made meanwhile waits for the change's end.
    CQvEString m_sSwitchTarget;
    bool m_bPartidoSuspendido = false;
    CQvEString m_sBackground;
    int32_t m_iBackgroundKind = 1;
    SQvPoint m_tMouse;
    // --- Global data, new game, saved games and mods (QvnMainData.cpp,
    // QvnNuevaPartida.cpp, QvnSavePartida.cpp, QvnMod.cpp).
    static constexpr uint32_t SAVE_HEADER_SIZE = 816;
    struct SSavegameData
    {
        CQvEString sPath;
        CQvEString sName;
        int32_t iSlot = -1;
        uint8_t header[SAVE_HEADER_SIZE] = {};
    };
    static bool LoadDataXML(const char* path, pugi::xml_document& document);
    void LoadGlobalVars();
    static int32_t GetPaisPorIdentificador(const char* code);
    static int32_t GetTipoPorLetra(const char* text);
    int32_t ComputeBucket(CQvnEquipo* team);
    bool LoadEquipos();
    void LoadEquipaciones();
    bool ImportTeamData(const char* path);
    // Whether the club may take that parent: none (0), or an existing club other than itself whose parents
    // never lead back to it.
    bool IsParentAllowed(const CQvnEquipo* team, int32_t parent) const;
    bool ImportPlayerNames(const char* path);
    bool ExportTeamData(const char* path);
    bool ExportPlayerNames(const char* path);
    bool ResetModData();
    void NuevaPartida();
    // A new game is the old one cleared, then the world's made from its files
    // (a load clears first, so that the old game's script objects are swept
    // before the new ones are made).
    void LimpiarPartida();
    void CrearPartida();
    // The automatic debug run: on while the calendar is before its target
    // date; with `skip` it also skips match play.
    void StartFastDebug(const CQvnDate& hasta, bool skip);
    void StopFastDebug();
    bool IsFastDebug() const;
    bool IsFastDebugSkip() const;
    void RemoveAllUsers();
    CQvnProfile* AddProfile(const CQvEString& uuid);
    void AddCycle(CQvnCycle* cycle);
    bool SavePartida(const char* slot, const char* description);
    bool LoadPartida(const SSavegameData& record);
    bool Autosave();
    int32_t ListSavegames(TQvEDArray<SSavegameData>& out);
    bool LoadMod(const char* path);
    // Whether a mod's package was mounted in this run (mods are never taken out).
    bool HayModsMontados() const { return m_iModsMontados > 0; }

    int32_t m_iModsMontados = 0;
    int32_t m_iMaxUsers = 0;
    int32_t m_iPaisLocal = 0;
    std::vector<int32_t> m_vecPaisesJugables;
    int32_t m_iRandomJuveniles = 0;
    int32_t m_iTemporadaInicial = 0;
    // Country -> tier -> number of clubs.
    std::map<int32_t, std::map<int32_t, int32_t>> m_mapFichajes;
    // One weight per country: footballers read of that nationality.
    std::vector<float> m_vecPesosPais;
    CQvnGameData* m_pGameData = nullptr;
    // The current career cycle of each profile (owned by the profiles).
    std::vector<CQvnCycle*> m_vecCycles;

    CQvnMapaEquipos m_mapEquipos;
    CQvnEquipo* m_pEquipoLibres;
    std::map<int32_t, CQvnJugador*> m_mapJugadores;
    CQvnCalendario m_tCalendario;
    CQvnListaCompeticiones m_tCompeticiones;
    std::list<SEvento> m_lstEventos;
    CQvProperties m_tScreenProperties;
    CQvnPartido* m_pPartido3D;
    int32_t m_iTemperatura;
    int32_t m_iTiempo;
    CQvnPartido* m_pPartidoActual;
    TQvEDArray<CQvnProfile*> m_arrProfiles;
    std::vector<CQvnUser*> m_vecUsers;
    uint32_t m_uCurrentUser;
    // Users who left the game; deleted with it.
    std::vector<CQvnUser*> m_vecRetiredUsers;
    std::map<int32_t, CQvnRandomNames> m_mapRandomNames;
    bool m_bDayLoop;

private:
    CQvnDate m_tFastDebugHasta;
    // The day managers without a club were last offered clubs: once a day.
    CQvnDate m_tDiaOfertas;
    bool m_bFastDebugSkip = false;

    // One day event; true when the loop goes on.
    bool HandleEvento(const SEvento& evento, bool& newDay);
    // The advance step; true when the loop goes on.
    bool AdvanceStep(bool& newDay);
    void DoPretemporada();
    // A friendly gives way to a competition's fixture of the same day (a
    // cup's draw can put a club on a friendly's date after the friendlies
    // were made): it leaves the day, and its record keeps no clubs.
    void DropClashingFriendlies();
    void FirstEntry(IQvnScreen* screen);
    void ShowScreen(IQvnScreen* screen);
    void AskScreen(const char* name);

    CQvnClubHostMain* m_pClubHost;
    CQvnCompHostMain* m_pCompHost;
};

// The one main object; null before the application makes it.
extern CQvnMain* g_pQvnMain;

// Index 0 to 31 of the lowest set bit; -1 for 0.
int32_t LowestBitIndex(uint32_t value);

// Computes the part of the 1920 by 1080 design frame the window shows.
void UpdateScreenArea();
// Loads the folder's "*.ogg" files as interface sounds "UI.<name>".
void QVN_LoadUISounds(const CQvEString& folder);
// The screen registry's names in creation order.
const char* const* QvnScreenNames(uint32_t& count);
