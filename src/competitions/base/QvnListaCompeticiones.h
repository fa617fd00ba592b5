#pragma once
// Every competition of the game world, by key: created at start-up, set up
// each season, handed each new day, saved and loaded with the game.
#include <cstdint>
#include <map>

#include "core/QvEString.h"
#include "gamedata/QvnDate.h"

class CQvnCompeticion;
class CQvnJObject;
class CQvnLiga;
class CQvnCopa;

class CQvnListaCompeticiones
{
public:
    CQvnListaCompeticiones() = default;
    ~CQvnListaCompeticiones();
    CQvnListaCompeticiones(const CQvnListaCompeticiones&) = delete;
    CQvnListaCompeticiones& operator=(const CQvnListaCompeticiones&) = delete;

    void CreateCompeticiones();
    // Adds a competition under its key; the list owns it. A key already
    // taken is refused (and the competition deleted).
    bool AddCompeticion(CQvnCompeticion* competition);
    void LoadConfigCompeticiones();
    void Reset();
    void InitTemporada(int32_t year);
    bool ProcesarDia(const CQvnDate& date);

    CQvnCompeticion* GetCompeticion(const char* key) const;
    CQvnCompeticion* GetCompeticion(int32_t id) const;
    CQvnCompeticion* GetCompeticion(int32_t type, int32_t country) const;
    CQvnLiga* GetLiga(int32_t country) const;
    CQvnCopa* GetCopa(int32_t country) const;
    CQvnCopa* GetCopa2(int32_t country) const;
    CQvnCompeticion* GetSupercopa(int32_t country) const;

    CQvnCompeticion* GetFirst();
    CQvnCompeticion* GetNext();
    bool NingunaEnCurso() const;

    void Save(CQvnJObject* node);
    void Load(CQvnJObject* node);

    // The key of a competition of a type in a country: for leagues, cups and
    // super cups the type name, '_' and the country's identifier in lower
    // case; for the others the type name.
    static CQvEString GetCompeticionId(int32_t type, int32_t country);

private:
    std::map<CQvEString, CQvnCompeticion*> m_mapCompeticiones;
    std::map<CQvEString, CQvnCompeticion*>::iterator m_itCursor = m_mapCompeticiones.end();
};
