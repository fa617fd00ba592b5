#pragma once
// The base of every competition: identity from its definition file, the
// season flags, the end-of-competition event and the saved flags.
#include <cstdint>
#include <set>
#include <vector>

#include "core/QvEString.h"
#include "gamedata/QvnDate.h"

namespace pugi {
class xml_node;
class xml_document;
} // namespace pugi

class CQvnEquipo;
class CQvnJObject;
class CQvnPairing;
class CQvnPartido;

enum EQvnTipoCompeticion : int32_t
{
    QVN_TIPO_COMPETICION_AMISTOSA = 0,
    QVN_TIPO_COMPETICION_LIGA = 1,
    QVN_TIPO_COMPETICION_COPA = 2,
    QVN_TIPO_COMPETICION_COPA2 = 3,
    QVN_TIPO_COMPETICION_SUPERCOPA = 4,
    QVN_TIPO_COMPETICION_COPA_EUROPA = 5,
    QVN_TIPO_COMPETICION_LIGA_EUROPA = 6,
    QVN_TIPO_COMPETICION_SUPERCOPA_EUROPA = 7,
    QVN_TIPO_COMPETICION_INTERNACIONAL = 8,
    QVN_TIPO_COMPETICION_NUM = 9,
};

class CQvnCompeticion
{
public:
    // A country's participation quota in a European competition.
    struct SRepresentation
    {
        int32_t m_iPais = 246;
        int32_t m_iFijas = 0;  // fixed places
        int32_t m_iMaximo = 0; // fixed plus possible places
    };

    virtual ~CQvnCompeticion();
    CQvnCompeticion(const CQvnCompeticion&) = delete;
    CQvnCompeticion& operator=(const CQvnCompeticion&) = delete;

    virtual void Reset();
    virtual void LoadDefinition(const pugi::xml_node& element) = 0;
    virtual void InitTemporada(int32_t year) = 0;
    virtual void OnPartidoJugado(CQvnPartido* fixture) = 0;
    virtual CQvEString GetNombre(bool plural);
    virtual int32_t GetPosicion(CQvnEquipo* team) = 0;
    virtual CQvEString GetPartidoInfo(CQvnPartido* fixture);
    virtual CQvnEquipo* GetPrevCampeon(uint32_t group);
    virtual CQvnEquipo* GetPrevSubcampeon(uint32_t group);
    virtual void GetEquipos(std::vector<CQvnEquipo*>& out);
    virtual bool ProcesarDia(const CQvnDate& date);
    virtual CQvnPairing* GetFinal();
    virtual CQvnEquipo* GetCampeon();
    virtual void GetInfoCampeon(CQvnEquipo* team, CQvnPartido* fixture, CQvEString& text, bool& isChampion);
    virtual CQvnPartido* GetPartidoIda(CQvnPartido* fixture);
    virtual void Save(CQvnJObject* node);
    virtual void Load(CQvnJObject* node);

    // Reads "data/<key>.xml" and hands its "competicion" element to
    // LoadDefinition.
    void LoadConfig();
    // The teams named by the element's "equipo" children; ids that name no
    // team are reported and skipped.
    static void LeerEquipos(const pugi::xml_node& element, std::vector<CQvnEquipo*>& out);
    void SetFinalizada(bool finished);
    static CQvEString GetImagePath(const char* key, int32_t division);
    // Decides a tie after one of its fixtures completed a period; moves the
    // fixture's state on and returns the winner (null while undecided).
    CQvnEquipo* ResolverPairing(CQvnPairing* tie, bool penaltiesAllowed);

    // Kind of a definition's "type" text (exact bytes); 9 for any other.
    static int32_t GetTipoCompeticion(const char* name);
    // Reads an XML data file through the file layer; false (document empty)
    // when it is missing or does not parse.
    static bool LoadDataXML(const char* path, pugi::xml_document& document);

    int32_t m_iId = -1;
    int32_t m_eTipo = QVN_TIPO_COMPETICION_NUM;
    int32_t m_iPais = 246;
    CQvEString m_sNombre;
    bool m_bStarted = false;
    bool m_bFinished = false;
    bool m_bAuxiliar = false;
    std::set<CQvEString> m_setDepends;

protected:
    // Every kind of competition starts here, with the key that names it.
    explicit CQvnCompeticion(const char* key);
};

// Fires a competition's named event with its property bag.
void QvnFireEventoCompeticion(const char* name, CQvnCompeticion* competition, CQvnPairing* tie, int32_t stage,
                              CQvnEquipo* team);
