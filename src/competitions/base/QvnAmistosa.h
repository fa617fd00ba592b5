#pragma once
// The preseason friendlies: no table, no state; a played friendly is simply
// over.
#include "competitions/base/QvnCompeticion.h"

class CQvnAmistosa : public CQvnCompeticion
{
public:
    CQvnAmistosa() : CQvnCompeticion("amistosa") {}

    void LoadDefinition(const pugi::xml_node& /*element*/) override {}
    void InitTemporada(int32_t /*year*/) override {}
    void OnPartidoJugado(CQvnPartido* fixture) override;
    int32_t GetPosicion(CQvnEquipo* /*team*/) override { return 0; }
    void Save(CQvnJObject* /*node*/) override {}
    void Load(CQvnJObject* /*node*/) override {}

    virtual CQvEString GetClave() { return CQvEString("amistosa"); }
    virtual const char* GetClaveCorta() { return "amist"; }
};
