#pragma once
// League-table comparators: each orders a group's teams, best first, by one
// country's tie-break rules.
#include <cstdint>
#include <vector>

class CQvnEquipo;
class CQvnEquipoLiga;
class CQvnLeagueGroup;

class CQvnEquipoSorter
{
public:
    virtual ~CQvnEquipoSorter() = default;
    // A new comparator of the same kind that judges with the given group;
    // the caller owns it.
    virtual CQvnEquipoSorter* Clone(CQvnLeagueGroup* group) = 0;
    // Reorders the range in place, best first.
    virtual void Sort(CQvnEquipo** first, CQvnEquipo** last) = 0;
    // True when row a is placed strictly above row b.
    virtual bool Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b) = 0;
    // Compare on the two teams' current rows.
    virtual bool CompareEquipos(CQvnEquipo* a, CQvnEquipo* b) = 0;

protected:
    // The sort every comparator uses: stable, and bounded even when a
    // head-to-head criterion makes the relation cycle among three teams.
    void SortRange(CQvnEquipo** first, CQvnEquipo** last);
    // SortRange for a comparator whose CompareEquipos is Compare on the two
    // teams' rows in `group`: the rows, which no comparison changes, are
    // read once. Leaves in `filas` the rows in the range's new order.
    void SortRangeFilas(CQvnLeagueGroup* group, CQvnEquipo** first, CQvnEquipo** last,
                        std::vector<CQvnEquipoLiga>& filas);
    void SortRangeFilas(CQvnLeagueGroup* group, CQvnEquipo** first, CQvnEquipo** last);
};

// A comparator bound to one group and reading its current rows.
class CQvnCompareLigaBase : public CQvnEquipoSorter
{
public:
    explicit CQvnCompareLigaBase(CQvnLeagueGroup* group) : m_pGroup(group) {}
    bool CompareEquipos(CQvnEquipo* a, CQvnEquipo* b) override;

protected:
    // Goals a scored minus goals b scored over their two meetings in the group.
    int32_t GetDiferenciaEnfrentamiento(const CQvnEquipo* a, const CQvnEquipo* b) const;

    CQvnLeagueGroup* m_pGroup;
};

class CQvnCompareLigaESIT : public CQvnCompareLigaBase
{
public:
    using CQvnCompareLigaBase::CQvnCompareLigaBase;
    CQvnEquipoSorter* Clone(CQvnLeagueGroup* group) override { return new CQvnCompareLigaESIT(group); }
    void Sort(CQvnEquipo** first, CQvnEquipo** last) override;
    bool Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b) override;
};

// Orders the teams of a mini-league of teams level on points.
class CQvnCompareLigaESIT3 : public CQvnEquipoSorter
{
public:
    CQvnCompareLigaESIT3(CQvnLeagueGroup* mini, CQvnLeagueGroup* full) : m_pMini(mini), m_pFull(full) {}
    CQvnEquipoSorter* Clone(CQvnLeagueGroup*) override { return new CQvnCompareLigaESIT3(m_pMini, m_pFull); }
    void Sort(CQvnEquipo** first, CQvnEquipo** last) override { SortRangeFilas(m_pMini, first, last); }
    bool Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b) override;
    bool CompareEquipos(CQvnEquipo* a, CQvnEquipo* b) override;

private:
    CQvnLeagueGroup* m_pMini;
    CQvnLeagueGroup* m_pFull;
};

class CQvnCompareLigaDE : public CQvnCompareLigaBase
{
public:
    using CQvnCompareLigaBase::CQvnCompareLigaBase;
    CQvnEquipoSorter* Clone(CQvnLeagueGroup* group) override { return new CQvnCompareLigaDE(group); }
    void Sort(CQvnEquipo** first, CQvnEquipo** last) override;
    bool Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b) override;
};

class CQvnCompareLigaDE3 : public CQvnEquipoSorter
{
public:
    CQvnCompareLigaDE3(CQvnLeagueGroup* mini, CQvnLeagueGroup* full) : m_pMini(mini), m_pFull(full) {}
    CQvnEquipoSorter* Clone(CQvnLeagueGroup*) override { return new CQvnCompareLigaDE3(m_pMini, m_pFull); }
    void Sort(CQvnEquipo** first, CQvnEquipo** last) override { SortRangeFilas(m_pMini, first, last); }
    bool Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b) override;
    bool CompareEquipos(CQvnEquipo* a, CQvnEquipo* b) override;

private:
    int32_t GetGolesFuera(const CQvnEquipo* team) const;

    CQvnLeagueGroup* m_pMini;
    CQvnLeagueGroup* m_pFull;
};

class CQvnCompareLigaFRUK : public CQvnCompareLigaBase
{
public:
    using CQvnCompareLigaBase::CQvnCompareLigaBase;
    CQvnEquipoSorter* Clone(CQvnLeagueGroup* group) override { return new CQvnCompareLigaFRUK(group); }
    void Sort(CQvnEquipo** first, CQvnEquipo** last) override { SortRangeFilas(m_pGroup, first, last); }
    bool Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b) override;
};

class CQvnCompareLigaUK2 : public CQvnCompareLigaBase
{
public:
    using CQvnCompareLigaBase::CQvnCompareLigaBase;
    CQvnEquipoSorter* Clone(CQvnLeagueGroup* group) override { return new CQvnCompareLigaUK2(group); }
    void Sort(CQvnEquipo** first, CQvnEquipo** last) override { SortRangeFilas(m_pGroup, first, last); }
    bool Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b) override;
};

class CQvnCompareEquipoName : public CQvnEquipoSorter
{
public:
    CQvnEquipoSorter* Clone(CQvnLeagueGroup*) override { return new CQvnCompareEquipoName(); }
    void Sort(CQvnEquipo** first, CQvnEquipo** last) override { SortRange(first, last); }
    bool Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b) override;
    bool CompareEquipos(CQvnEquipo* a, CQvnEquipo* b) override;
};
