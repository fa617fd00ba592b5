#pragma once
// A human manager's sponsor: a script object ("Sponsor") that the program
// reaches by calling its methods by name.
#include <cstdint>

#include "Lua/QvnLuaSerializableObject.h"
#include "core/QvEString.h"

class CQvnUser;

class CQvnSponsor : public CQvnLuaObject
{
public:
    // The contract the manager signed: the sponsor's name picks its logos.
    struct SSponsorC
    {
        CQvEString m_sName;
        uint32_t m_uValue = 0;
        int64_t m_aiAmounts[5] = {0, 0, 0, 0, 0};
        bool m_bFlag = false;

        // Values the script returns for one contract.
        static constexpr int kScriptValues = 8;
    };

    // A proxy without a script object (filled by Deserialize or Create).
    CQvnSponsor() { SetFactory("Sponsor"); }
    // The manager's new sponsor object: Sponsor(manager).
    explicit CQvnSponsor(CQvnUser* manager);

    bool HasSponsor() const;
    void GenerateSponsorsSeason();
    int64_t GetWeeklyObjectiveBonus() const;
    int64_t GetDailyVictoryBonus() const;
    int64_t GetTShirtBonus() const;
    void ResetSponsor();
    void OnWeekChange();
    void ReassignSponsors();
    // False, with the record left empty, when the script gives no contract.
    bool GetSponsorC(SSponsorC& contract) const;

private:
    void Run(const char* method) const;
    int64_t Amount(const char* method) const;
};
