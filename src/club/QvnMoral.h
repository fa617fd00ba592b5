#pragma once
// A footballer's morale and his rating points. Only what the club model reads
// of them so far; their rules come with the morale and rating work.
#include <cstdint>

class CQvnJObject;
class CQvnJugador;

class CQvnMoral
{
public:
    CQvnMoral() = default;
    void Reset(CQvnJugador* owner);

    // Morale without the demarcation modifier, capped.
    float GetMoralSinDemarcacion() const;
    // The modifier of playing at a demarcation (stored by the squad order).
    float GetModificadorDemarcacion() const { return m_fModDemarcacion; }
    // The morale modifier of playing a demarcation.
    float GetModificadorPorDemarcacion(int32_t demarcacion) const;
    // Recomputes the demarcation modifier for his place in the line-up.
    void ActualizarModificadorDemarcacion();
    void ModificarPrimaPartido(int64_t prima);
    void ModificarNuevoCompanero();

    bool Serialize(CQvnJObject* node) const;
    bool Deserialize(CQvnJObject* node, CQvnJugador* owner);

    CQvnJugador* m_pJugador = nullptr;
    float m_fMoral = 75.0f;
    float m_fModDemarcacion = 0.0f;
};

class CQvnPuntuacionJugador
{
public:
    void Reset() {}
    bool Serialize(CQvnJObject* node) const;
    bool Deserialize(CQvnJObject* node);
};
