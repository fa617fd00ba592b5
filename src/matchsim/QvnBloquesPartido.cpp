#include "matchsim/QvnBloquesPartido.h"

#include <memory>
#include <new>
#include <utility>

// Under the address sanitizer a kept block stays poisoned until it is made
// again, so that a use of a freed record or period is still caught.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QV_BLOQUES_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QV_BLOQUES_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QV_BLOQUES_POISON(p, n) ((void)(p), (void)(n))
#define QV_BLOQUES_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

// A season keeps hundreds of records alive at once; only the blocks of the
// records and periods freed since are kept, a few dozen kilobytes at most.
constexpr int kMaxGuardados = 16;
constexpr int kMaxAlineaciones = 24;

struct SGuardados
{
    struct SBloque
    {
        std::size_t n;
        void* p;
    };
    SBloque bloques[kMaxGuardados];
    int cuantos;
    // The thread is ending: nothing more is kept.
    bool cerrado;
    // The line-ups' vectors, made in place (the four of a few periods).
    using TAlineacion = std::vector<CQvnJugador*>;
    alignas(TAlineacion) unsigned char alineaciones[kMaxAlineaciones][sizeof(TAlineacion)];
    int cuantasAlineaciones;

    TAlineacion& Alineacion(int i) { return *std::launder(reinterpret_cast<TAlineacion*>(alineaciones[i])); }
};

// Nothing to destroy: a record freed by a static's destructor, after the
// thread's own objects are gone, still finds it.
thread_local SGuardados t_guardados{};

void Liberar(SGuardados& g) noexcept
{
    for (int i = 0; i < g.cuantos; ++i)
    {
        QV_BLOQUES_UNPOISON(g.bloques[i].p, g.bloques[i].n);
        ::operator delete(g.bloques[i].p);
    }
    g.cuantos = 0;
    for (int i = 0; i < g.cuantasAlineaciones; ++i)
    {
        SGuardados::TAlineacion& v = g.Alineacion(i);
        QV_BLOQUES_UNPOISON(v.data(), v.capacity() * sizeof(CQvnJugador*));
        std::destroy_at(&v);
    }
    g.cuantasAlineaciones = 0;
}

struct SLimpieza
{
    ~SLimpieza()
    {
        Liberar(t_guardados);
        t_guardados.cerrado = true;
    }
};

// Each thread its own: a block freed by one thread is made again by it, and
// what it keeps is freed when it ends.
SGuardados& Guardados()
{
    thread_local SLimpieza limpieza;
    (void)limpieza;
    return t_guardados;
}

} // namespace

namespace QvnBloquesPartido {

void* Tomar(std::size_t n)
{
    SGuardados& g = Guardados();
    for (int i = g.cuantos - 1; i >= 0; --i)
        if (g.bloques[i].n == n)
        {
            void* p = g.bloques[i].p;
            g.bloques[i] = g.bloques[--g.cuantos];
            QV_BLOQUES_UNPOISON(p, n);
            return p;
        }
    return ::operator new(n);
}

void Devolver(void* p, std::size_t n) noexcept
{
    if (!p)
        return;
    SGuardados& g = Guardados();
    if (!g.cerrado && g.cuantos < kMaxGuardados)
    {
        g.bloques[g.cuantos++] = {n, p};
        QV_BLOQUES_POISON(p, n);
    }
    else
        ::operator delete(p);
}

void Vaciar() noexcept { Liberar(t_guardados); }

void TomarAlineacion(std::vector<CQvnJugador*>& v) noexcept
{
    SGuardados& g = Guardados();
    if (v.capacity() != 0 || g.cuantasAlineaciones == 0)
        return;
    SGuardados::TAlineacion& kept = g.Alineacion(--g.cuantasAlineaciones);
    QV_BLOQUES_UNPOISON(kept.data(), kept.capacity() * sizeof(CQvnJugador*));
    v.swap(kept);
    std::destroy_at(&kept);
}

void DevolverAlineacion(std::vector<CQvnJugador*>& v) noexcept
{
    if (v.capacity() < 11)
        return;
    SGuardados& g = Guardados();
    if (g.cerrado || g.cuantasAlineaciones >= kMaxAlineaciones)
        return;
    v.clear();
    SGuardados::TAlineacion* kept = new (g.alineaciones[g.cuantasAlineaciones++]) SGuardados::TAlineacion();
    kept->swap(v);
    QV_BLOQUES_POISON(kept->data(), kept->capacity() * sizeof(CQvnJugador*));
}

} // namespace QvnBloquesPartido
