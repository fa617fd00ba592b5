#pragma once
// The super cups: one tie each to open the season, between a country's
// league champion and cup winner, or between the two European holders.
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnTournament.h"

class CQvnStadium;

class CQvnSupercopa : public CQvnCompeticion
{
public:
    CQvnSupercopa(const char* key, int32_t country);

    void Reset() override;
    void LoadDefinition(const pugi::xml_node& /*element*/) override {}
    void InitTemporada(int32_t year) override;
    void OnPartidoJugado(CQvnPartido* fixture) override;
    int32_t GetPosicion(CQvnEquipo* team) override;
    CQvEString GetPartidoInfo(CQvnPartido* fixture) override;
    void GetEquipos(std::vector<CQvnEquipo*>& out) override;
    CQvnPairing* GetFinal() override { return &m_tFinal; }
    void GetInfoCampeon(CQvnEquipo* team, CQvnPartido* fixture, CQvEString& text, bool& isChampion) override;
    void Save(CQvnJObject* node) override;
    void Load(CQvnJObject* node) override;

    CQvnPairing m_tFinal;
    CQvnEquipo* m_pCampeon = nullptr;
    CQvnStadium* m_pEstadio = nullptr; // the definition's final venue

protected:
    // The two sides of the season's tie; false when one is missing.
    virtual bool GetEquiposTemporada(CQvnEquipo*& champion, CQvnEquipo*& cupSide);
    // Creates the season's fixtures for the two sides.
    virtual void CrearPartidos(int32_t year, CQvnEquipo* champion, CQvnEquipo* cupSide);
    // When the league champion also won the cup: the league's runner-up
    // (true) or the cup's beaten finalist (false) takes the cup's place.
    virtual bool SustitutoDeLiga() const { return true; }
    virtual void OnCampeon(CQvnEquipo* /*winner*/, CQvnPartido* /*fixture*/) {}
    // Reads "<root>/estadio_final/equipo" of the definition into the venue.
    void LeerEstadio(const pugi::xml_node& element, const char* root);
    CQvnPartido* AddPartido(const CQvnDate& date, CQvnEquipo* home, CQvnEquipo* away, uint32_t flags);
    static CQvnDate GetFecha(int32_t day, int32_t year);
};

class CQvnSupercopaDE : public CQvnSupercopa
{
public:
    CQvnSupercopaDE() : CQvnSupercopa("supercopa_de", 4) {}

protected:
    void CrearPartidos(int32_t year, CQvnEquipo* champion, CQvnEquipo* cupSide) override;
};

class CQvnSupercopaES : public CQvnSupercopa
{
public:
    CQvnSupercopaES() : CQvnSupercopa("supercopa_es", 0) {}
    CQvEString GetPartidoInfo(CQvnPartido* fixture) override;
    CQvnPartido* GetPartidoIda(CQvnPartido* fixture) override;

protected:
    CQvnSupercopaES(const char* key, int32_t country) : CQvnSupercopa(key, country) {}
    void CrearPartidos(int32_t year, CQvnEquipo* champion, CQvnEquipo* cupSide) override;
    bool SustitutoDeLiga() const override { return false; }
};

class CQvnSupercopaFR : public CQvnSupercopa
{
public:
    CQvnSupercopaFR() : CQvnSupercopa("supercopa_fr", 2) {}
};

class CQvnSupercopaUK : public CQvnSupercopa
{
public:
    CQvnSupercopaUK() : CQvnSupercopa("supercopa_uk", 3) {}
    void LoadDefinition(const pugi::xml_node& element) override;
};

class CQvnSupercopaIT : public CQvnSupercopaES
{
public:
    CQvnSupercopaIT() : CQvnSupercopaES("supercopa_it", 1) {}
    void LoadDefinition(const pugi::xml_node& element) override;
    CQvEString GetPartidoInfo(CQvnPartido* fixture) override { return CQvnSupercopa::GetPartidoInfo(fixture); }
    CQvnPartido* GetPartidoIda(CQvnPartido* /*fixture*/) override { return nullptr; }
    virtual CQvEString GetClave() { return CQvEString("supercopa_it"); }

protected:
    void CrearPartidos(int32_t year, CQvnEquipo* champion, CQvnEquipo* cupSide) override;
};

class CQvnSupercopaEuropa : public CQvnSupercopa
{
public:
    CQvnSupercopaEuropa();
    void LoadDefinition(const pugi::xml_node& element) override;

protected:
    bool GetEquiposTemporada(CQvnEquipo*& champion, CQvnEquipo*& cupSide) override;
    void CrearPartidos(int32_t year, CQvnEquipo* champion, CQvnEquipo* cupSide) override;
    void OnCampeon(CQvnEquipo* winner, CQvnPartido* fixture) override;
};
