#pragma once
// A squad's qualities in ascending order, for the transfer-list step, which
// asks for them after every match: kept with the club while every
// footballer gives his own again (his value cache unchanged since it held
// it, or his quality read again the same).
#include <cstdint>
#include <vector>

class CQvnEquipo;
class CQvnJugador;

class CQvnCalidadesPlantilla
{
public:
    // The qualities of `equipo`'s squad, sorted.
    const std::vector<float>& Leer(CQvnEquipo* equipo);
    // Something may have changed a footballer: the next reading checks.
    void Comprobar() { m_bComprobar = true; }

private:
    struct SFirma
    {
        CQvnJugador* j;
        uint32_t id, generacion;
        float calidad;
        // His cache held this quality at that generation.
        bool guardada;
    };
    bool Valida(const CQvnEquipo* equipo);
    static void Guardada(SFirma& f);
    std::vector<float> m_vOrdenadas;
    std::vector<SFirma> m_vFirma;
    bool m_bValida = false;
    bool m_bComprobar = false;
};
