#pragma once
// A club's finances. A computer club holds this base object, which books
// nothing and reads 0, so callers never test whether a club keeps accounts.
#include <cstdint>

class CQvnUser;
class CQvnJObject;

class CQvnFinanzasEquipo
{
public:
    CQvnFinanzasEquipo() = default;
    virtual ~CQvnFinanzasEquipo() = default;
    CQvnFinanzasEquipo(const CQvnFinanzasEquipo&) = delete;
    CQvnFinanzasEquipo& operator=(const CQvnFinanzasEquipo&) = delete;

    virtual void SetDineroCaja(int64_t /*dinero*/) {}
    virtual int64_t GetDineroCaja() const { return 0; }
    virtual void SetUser(CQvnUser* /*user*/) {}
    virtual bool Serialize(CQvnJObject* /*node*/) const { return false; }
    virtual bool Deserialize(CQvnJObject* /*node*/) { return false; }
};

// The managed club's full ledger.
class CQvnFinanzasEquipoJugador : public CQvnFinanzasEquipo
{
public:
    // Pending: the managed club's ledger comes with the finances work; until
    // then it keeps the cash and the manager only.
    void SetDineroCaja(int64_t dinero) override { m_iDineroCaja = dinero; }
    int64_t GetDineroCaja() const override { return m_iDineroCaja; }
    void SetUser(CQvnUser* user) override { m_pUser = user; }

private:
    int64_t m_iDineroCaja = 0;
    CQvnUser* m_pUser = nullptr;
};
