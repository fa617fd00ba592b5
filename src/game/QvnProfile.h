#pragma once
// A manager profile: the career record a user plays under.
#include "core/QvEString.h"

// Pending: the career cycles, season history, effect list and saved form of a profile.
class CQvnProfile
{
public:
    CQvnProfile() = default;
    CQvnProfile(const char* name, const char* uuid) : m_sName(name), m_sUuid(uuid) {}

    const CQvEString& GetName() const { return m_sName; }
    // The profile's id text.
    const CQvEString& GetUuid() const { return m_sUuid; }

    CQvEString m_sName;
    CQvEString m_sUuid;
};
