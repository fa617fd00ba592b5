#pragma once
// A club's stadium: a script object ("Stadium") that the program reaches by
// calling its methods by name. Besides forwarding, the stadium works out a
// match's attendance, keeps the board's attendance counters and hands the 3-D
// description of the stadium to the match and the stadium screen.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Lua/QvnLuaSerializableObject.h"
#include "core/QvENombreFijo.h"
#include "core/QvEString.h"

struct lua_State;

class CQvnEquipo;
class CQvnPartido;

class CQvnStadium : public CQvnLuaObject
{
public:
    // The stadium's 3-D description, entry by entry as the script gives them
    // (model names carry no ".qom").
    struct ModelInfo
    {
        // 1: the main model, the first part of the composed stadium; 2 kept.
        CQvEString m_sModel;
        CQvEString m_sModel2;
        // 3: the surroundings, where procedural buildings go; 4 kept.
        CQvEString m_sSurroundings;
        CQvEString m_sSurroundings2;
        // 5-8: pitch textures; 5 and 7 for the left half, 6 and 8 for the right.
        CQvEString m_asGrass[4];
        // 9: the grass shader's "g_fLerp".
        float m_fGrassBlend = 0.0f;
        // 10, 12, 14, 16: the four stands; 11, 13, 15, 17 kept.
        CQvEString m_asStands[4];
        CQvEString m_asStandsExtra[4];
        // 18: an optional extra model (none when empty).
        CQvEString m_sExtra;
        // 19-23: kept.
        CQvEString m_asKept[5];
        // 24, 25: the program's own.
        CQvEString m_sGrille{"grille"};
        CQvEString m_sGrilleMetal{"grille_metal"};
        // 26, 28, 30, 32: the stands' upgrade models; 27, 29, 31, 33 whether
        // each stand can be upgraded.
        CQvEString m_asUpgrades[4];
        bool m_abCanUpgrade[4] = {false, false, false, false};

        // Values the script returns for one description.
        static constexpr int kScriptValues = 31;

        // Builds boxes of buildings into the surroundings model when it has
        // no geometry; a model with content is left as it is.
        void ComputeProceduralBuildingsIfEmpty();
        // Draws the club's shield and the stadium's name into the textures
        // "Stadium_shield" and "Stadium_banner" of the stadium's shaders;
        // defined with the stadium's drawing (stadium/QvnStadiumDrawing.cpp),
        // above the club model, which draws nothing itself.
        void RenderShieldAndBanner(CQvnEquipo* club, const CQvEString& name);
    };

    // A new stadium object of the club: Stadium(club, name, level).
    CQvnStadium(CQvnEquipo* club, const CQvEString& name, int32_t level);
    // A proxy without a script object (filled by Deserialize).
    explicit CQvnStadium(CQvnEquipo* club = nullptr);

    // The stadium that the scripts choose among the clubs (a cup final's
    // venue): Stadium.ChooseStadium(clubs, count); null when the scripts
    // choose none or a club that was not a candidate.
    static CQvnStadium* ChooseStadium(const std::vector<CQvnEquipo*>& clubs, int32_t count);

    void SetName(const CQvEString& name);
    CQvEString GetName() const;
    CQvnEquipo* GetEquipo() const;
    // The stadium's level, 1 to 5, as its script's "GetLevel" answers (0 when it answers nothing).
    int32_t GetLevel() const;
    // The level of a facility ("parking", ...), 0 when it has none.
    int32_t GetFacility(CQvENombreFijo name) const;

    // While a club's update asks the same facility for each of its
    // footballers, or a match's periods ask its ground's facilities and last
    // attendance, the script answers each once: a level changes only with a
    // week of works or a manager's building, the attendance with a home
    // match's gate, and none happens inside such a scope (the program's own
    // writes to the stadium drop the answers). Scopes nest; the answers are
    // dropped when the outermost one closes.
    class CLecturaUnica
    {
    public:
        explicit CLecturaUnica(const CQvnStadium* stadium);
        ~CLecturaUnica();
        CLecturaUnica(const CLecturaUnica&) = delete;
        CLecturaUnica& operator=(const CLecturaUnica&) = delete;

    private:
        const CQvnStadium* m_pStadium;
    };
    uint32_t GetNumSlots(int32_t group) const;
    // The facility in a slot of a group (slots count from 1) and, through
    // works, its weeks of works; an empty name for an empty slot.
    CQvEString GetFacilityAtSlot(int32_t group, int32_t slot, int32_t* works = nullptr) const;
    // The ticket price; -1 while it cannot be read.
    int64_t GetPrecioEntrada() const;
    void SetPrecioEntrada(int64_t price);
    void SetUltimaAsistencia(int32_t attendance, float share);
    void AplicarIngresosPartido(int32_t attendance, CQvnPartido* fixture);
    void AplicarIngresosPartidoAjeno(int32_t attendance, CQvnPartido* fixture);
    // False, with the description left at its defaults, when the script
    // gives no full description.
    bool GetModelInfo(ModelInfo& info) const;
    ModelInfo GetModelInfo() const;
    int32_t GetCapacity() const;
    float GetUltimoPorcAsistencia() const;
    // Read by the match: the level that picks the pitch model (0 to 5) and
    // the attendance of the last home match.
    int32_t GetCompetitionLevel() const;
    int32_t GetUltimaAsistencia() const;

    // Attendance of a home match against the visitor, and of a match of two
    // other clubs played here.
    int32_t CalcularAsistenciaLocal(CQvnEquipo* visitor);
    int32_t CalcularAsistencia(CQvnEquipo* club1, CQvnEquipo* club2);
    // Attendance, income and board counters of a home match; attendance and
    // income of another clubs' match played here.
    void AplicarPartido(CQvnEquipo* visitor, CQvnPartido* fixture);
    void AplicarPartidoAjeno(CQvnEquipo* club1, CQvnEquipo* club2, CQvnPartido* fixture);

    // The attendance tables.
    static constexpr int kPriceLevels = 9;
    static constexpr int kTiers = 10;
    static const int32_t s_aiPrecios[kPriceLevels];
    static const int32_t s_aiAsistenciaBase[kTiers][kTiers][kPriceLevels];
    static const int32_t s_aiAjusteLocal[kTiers][4];
    static const int32_t s_aiAjusteVisitante[kTiers][4];
    static const int32_t s_aiPlazasParking[6];

private:
    CQvnLuaObject& Object() const { return const_cast<CQvnStadium&>(*this); }
    // Steps 1 to 3 of both attendances: capacity, price index and the base
    // value of the tiers.
    int32_t BaseAsistencia(CQvnEquipo* home, CQvnEquipo* visitor, int32_t& capacity) const;
    int32_t Finish(int32_t value, int32_t capacity, int32_t lowest);
    // A first question inside a scope answered from the object's own table,
    // where its class says its GetFacility reads; false when the class says
    // nothing, the method is the object's own or the table is not a plain
    // one (the call is made then).
    bool LeerDeTabla(const char* name, int32_t& nivel) const;
    // Asks the object's class where its GetFacility reads; true when it
    // named its table and that answer is kept.
    bool PreguntarTabla(lua_State* L) const;

    CQvnEquipo* m_pEquipo;
    // The facilities and the last attendance's share answered inside the
    // open scopes of CLecturaUnica.
    mutable int32_t m_iLecturaUnica = 0;
    struct SLeida
    {
        std::string name;
        // The program's constant it was last asked by, if any.
        const char* fijo;
        int32_t nivel;
    };
    mutable std::vector<SLeida> m_vLeidas;
    mutable bool m_bPorcLeido = false;
    mutable float m_fPorcLeido = 0.0f;
    void OlvidarLeidas() const
    {
        m_vLeidas.clear();
        m_bPorcLeido = false;
    }
};

// A club's stadium object, when the scripts run and define the class
// "Stadium"; null otherwise (traced once).
CQvnStadium* QvnNewStadium(CQvnEquipo* club, const CQvEString& name, int32_t capacity);
