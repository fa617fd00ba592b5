#include "matchsim/QvnBloquesPartido.h"

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "matchsim/QvnPartePartido.h"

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

// The kept lists of one element type, made in place as the line-ups are.
template <class T> struct SListas
{
    static constexpr int kMax = 32;
    using TLista = std::vector<T>;
    alignas(TLista) unsigned char listas[kMax][sizeof(TLista)];
    int cuantas;
    bool cerrado;

    TLista& Lista(int i) { return *std::launder(reinterpret_cast<TLista*>(listas[i])); }

    void Liberar() noexcept
    {
        for (int i = 0; i < cuantas; ++i)
        {
            TLista& v = Lista(i);
            QV_BLOQUES_UNPOISON(v.data(), v.capacity() * sizeof(T));
            std::destroy_at(&v);
        }
        cuantas = 0;
    }
};

template <class T> thread_local SListas<T> t_listas{};

template <class T> struct SLimpiezaListas
{
    ~SLimpiezaListas()
    {
        t_listas<T>.Liberar();
        t_listas<T>.cerrado = true;
    }
};

template <class T> SListas<T>& Listas()
{
    thread_local SLimpiezaListas<T> limpieza;
    (void)limpieza;
    return t_listas<T>;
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

void Vaciar() noexcept
{
    Liberar(t_guardados);
    t_listas<SEventoPartido>.Liberar();
    t_listas<SCambioPartido>.Liberar();
    t_listas<SAleatorioLesion>.Liberar();
    t_listas<int32_t>.Liberar();
    t_listas<const CQvnJugador*>.Liberar();
    t_listas<std::pair<const void*, int32_t>>.Liberar();
    t_listas<SAleatorioSancion>.Liberar();
    t_listas<CQvnJugador*>.Liberar();
    t_listas<std::pair<CQvnJugador*, float>>.Liberar();
}

template <class T> void TomarLista(std::vector<T>& v) noexcept
{
    if (v.capacity() != 0)
        return;
    SListas<T>& g = Listas<T>();
    if (g.cuantas == 0)
        return;
    std::vector<T>& kept = g.Lista(--g.cuantas);
    QV_BLOQUES_UNPOISON(kept.data(), kept.capacity() * sizeof(T));
    v.swap(kept);
    std::destroy_at(&kept);
}

template <class T> void DevolverLista(std::vector<T>& v) noexcept
{
    if (v.capacity() == 0)
        return;
    SListas<T>& g = Listas<T>();
    if (g.cerrado || g.cuantas >= SListas<T>::kMax)
        return;
    v.clear();
    std::vector<T>* kept = new (g.listas[g.cuantas++]) std::vector<T>();
    kept->swap(v);
    QV_BLOQUES_POISON(kept->data(), kept->capacity() * sizeof(T));
}

// The element types whose lists are kept (Vaciar frees each).
template void TomarLista(std::vector<SEventoPartido>&) noexcept;
template void DevolverLista(std::vector<SEventoPartido>&) noexcept;
template void TomarLista(std::vector<SCambioPartido>&) noexcept;
template void DevolverLista(std::vector<SCambioPartido>&) noexcept;
template void TomarLista(std::vector<SAleatorioLesion>&) noexcept;
template void DevolverLista(std::vector<SAleatorioLesion>&) noexcept;
template void TomarLista(std::vector<int32_t>&) noexcept;
template void DevolverLista(std::vector<int32_t>&) noexcept;
template void TomarLista(std::vector<const CQvnJugador*>&) noexcept;
template void DevolverLista(std::vector<const CQvnJugador*>&) noexcept;
template void TomarLista(std::vector<std::pair<const void*, int32_t>>&) noexcept;
template void DevolverLista(std::vector<std::pair<const void*, int32_t>>&) noexcept;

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

template void TomarLista(std::vector<SAleatorioSancion>&) noexcept;
template void DevolverLista(std::vector<SAleatorioSancion>&) noexcept;
template void TomarLista(std::vector<CQvnJugador*>&) noexcept;
template void DevolverLista(std::vector<CQvnJugador*>&) noexcept;
template void TomarLista(std::vector<std::pair<CQvnJugador*, float>>&) noexcept;
template void DevolverLista(std::vector<std::pair<CQvnJugador*, float>>&) noexcept;

} // namespace QvnBloquesPartido
