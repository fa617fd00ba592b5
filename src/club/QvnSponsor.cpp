#include "club/QvnSponsor.h"

#include <cmath>

#include "Lua/Lua/Lua.h"
#include "Lua/QvnLua2JObject.h"
#include "core/QvELog.h"

namespace {

// A bonus beyond this is a script fault, not money.
constexpr double kMaxAmount = 1.0e12;

int64_t SaneAmount(double value, const char* method)
{
    if (std::isfinite(value) && value >= 0.0 && value <= kMaxAmount)
        return int64_t(value);
    LogPrintf("#?[CQvnSponsor] %s devolvio una cantidad fuera de rango: se toma 0\n", method);
    return 0;
}

} // namespace

CQvnSponsor::CQvnSponsor(CQvnUser* manager)
{
    SetFactory("Sponsor");
    CLuaParams call = LuaGetGlobal("Sponsor");
    lua_State* L = call.m_pL;
    if (!L)
        return;
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        LogPrintf("#?[CQvnSponsor] Los scripts no tienen la clase Sponsor: el manager queda sin patrocinador\n");
        return;
    }
    LuaPushObject(call, manager, "User");
    Create(call);
}

void CQvnSponsor::Run(const char* method) const
{
    CQvnScriptCall call(const_cast<CQvnSponsor&>(*this), method);
    call.Run();
}

int64_t CQvnSponsor::Amount(const char* method) const
{
    CQvnScriptCall call(const_cast<CQvnSponsor&>(*this), method);
    if (!call.Run() || !call.HasResult())
        return 0;
    return SaneAmount(call.ReadDouble(), method);
}

bool CQvnSponsor::HasSponsor() const
{
    CQvnScriptCall call(const_cast<CQvnSponsor&>(*this), "HasSponsor");
    return call.Run() && call.HasResult() && call.ReadBool();
}

void CQvnSponsor::GenerateSponsorsSeason() { Run("GenerateSponsorsSeason"); }

int64_t CQvnSponsor::GetWeeklyObjectiveBonus() const { return Amount("GetWeeklyObjectiveBonus"); }

int64_t CQvnSponsor::GetDailyVictoryBonus() const { return Amount("GetDailyVictoryBonus"); }

int64_t CQvnSponsor::GetTShirtBonus() const { return Amount("GetTShirtBonus"); }

void CQvnSponsor::ResetSponsor() { Run("ResetSponsor"); }

void CQvnSponsor::OnWeekChange() { Run("OnWeekChange"); }

void CQvnSponsor::ReassignSponsors() { Run("ReassignSponsors"); }

bool CQvnSponsor::GetSponsorC(SSponsorC& contract) const
{
    contract = SSponsorC();
    CQvnScriptCall call(const_cast<CQvnSponsor&>(*this), "GetSponsorC");
    if (!call.Run())
        return false;
    if (call.ResultCount() != SSponsorC::kScriptValues)
    {
        LogPrintf("#?[CQvnSponsor] GetSponsorC dio %d valores de %d: sin contrato\n", call.ResultCount(),
                  SSponsorC::kScriptValues);
        return false;
    }
    // The script returns the record last field first: the name is on top.
    contract.m_sName = call.ReadString();
    contract.m_uValue = call.ReadUInt();
    for (int64_t& amount : contract.m_aiAmounts)
    {
        const double value = call.ReadDouble();
        amount = std::isfinite(value) && std::fabs(value) <= kMaxAmount ? int64_t(value) : 0;
    }
    contract.m_bFlag = call.ReadBool();
    return true;
}
