#pragma once
// Man-marking pairs of both sides of one fixture. Every read first drops the
// pairs that no longer hold (a player out of the eleven, unable to play, or
// the two no longer on facing cells).
#include <vector>

class CQvnJugador;
class CQvnPartido;
class CQvnJObject;

class CQvnMarcajes
{
public:
    struct SMarcaje
    {
        CQvnJugador* marcador = nullptr;
        CQvnJugador* marcado = nullptr;
        bool operator==(const SMarcaje& o) const { return marcador == o.marcador && marcado == o.marcado; }
    };
    using TLista = std::vector<SMarcaje>;

    explicit CQvnMarcajes(CQvnPartido* owner) : m_pPartido(owner) {}

    void AddMarcaje(CQvnJugador* marcador, CQvnJugador* marcado);
    void RemoveMarcaje(CQvnJugador* marcador, CQvnJugador* marcado);
    void RemoveMarcajeMarcador(CQvnJugador* jugador);
    void RemoveMarcajesMarcado(CQvnJugador* jugador);
    const TLista& GetMarcajes(bool local);
    bool IsMarcado(CQvnJugador* jugador);
    bool IsMarcador(CQvnJugador* jugador);
    SMarcaje GetMarcajeJugadorMarcador(CQvnJugador* jugador);
    TLista GetMarcajesJugadorMarcado(CQvnJugador* jugador);
    float GetRendimientoComoMarcador(CQvnJugador* marcador);
    float GetRendimientoComoMarcado(CQvnJugador* marcado);
    void Validar();
    // Nobody marks anybody, as in most matches: the questions asked for every
    // starter at every event need no walk then.
    bool Vacias() const { return m_arrLocal.empty() && m_arrVisitante.empty(); }
    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node, CQvnPartido* owner);

    CQvnPartido* m_pPartido;
    TLista m_arrLocal;
    TLista m_arrVisitante;

private:
    bool EsLocal(const CQvnJugador* jugador) const;
};
