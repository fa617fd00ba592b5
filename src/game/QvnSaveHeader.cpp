#include "game/QvnSaveHeader.h"

#include <cstring>

#include "core/QvEBytes.h"

namespace {
constexpr uint32_t kUserName = 12, kTime = 80, kTeamId = 88, kDescription = 92, kCompetition = 156, kCountry = 412,
                   kChallenge = 416, kTeamName = 417, kFrame = 481, kBackground = 513, kBorder = 545, kTemplate = 577,
                   kColours = 612;

void PutText(uint8_t* out, const char* field, uint32_t size)
{
    std::memcpy(out, field, size);
    out[size - 1] = 0;
}

void GetText(char* field, const uint8_t* in, uint32_t size)
{
    std::memcpy(field, in, size);
    field[size - 1] = 0;
}

void PutU64(uint8_t* out, uint64_t v)
{
    QvEPutU32LE(out, static_cast<uint32_t>(v));
    QvEPutU32LE(out + 4, static_cast<uint32_t>(v >> 32));
}
} // namespace

void CQvnSaveHeader::SetText(char* field, uint32_t size, const char* text)
{
    std::memset(field, 0, size);
    std::strncpy(field, text ? text : "", size - 1);
}

void CQvnSaveHeader::Write(uint8_t out[SIZE]) const
{
    std::memset(out, 0, SIZE);
    QvEPutU32LE(out, magic);
    QvEPutU32LE(out + 4, version);
    PutText(out + kUserName, userName, sizeof(userName));
    PutU64(out + kTime, static_cast<uint64_t>(time));
    QvEPutU32LE(out + kTeamId, teamId);
    PutText(out + kDescription, description, sizeof(description));
    PutText(out + kCompetition, competition, sizeof(competition));
    QvEPutU32LE(out + kCountry, static_cast<uint32_t>(country));
    out[kChallenge] = challenge;
    PutText(out + kTeamName, teamName, sizeof(teamName));
    PutText(out + kFrame, shieldFrame, sizeof(shieldFrame));
    PutText(out + kBackground, shieldBackground, sizeof(shieldBackground));
    PutText(out + kBorder, shieldBorder, sizeof(shieldBorder));
    PutText(out + kTemplate, shieldTemplate, sizeof(shieldTemplate));
    for (uint32_t i = 0; i < 4; ++i)
        QvEPutU32LE(out + kColours + 4 * i, colours[i]);
}

void CQvnSaveHeader::Read(const uint8_t in[SIZE])
{
    magic = QvEGetU32LE(in);
    version = QvEGetU32LE(in + 4);
    GetText(userName, in + kUserName, sizeof(userName));
    time = static_cast<int64_t>(QvEGetU32LE(in + kTime) | static_cast<uint64_t>(QvEGetU32LE(in + kTime + 4)) << 32);
    teamId = QvEGetU32LE(in + kTeamId);
    GetText(description, in + kDescription, sizeof(description));
    GetText(competition, in + kCompetition, sizeof(competition));
    country = static_cast<int32_t>(QvEGetU32LE(in + kCountry));
    challenge = in[kChallenge];
    GetText(teamName, in + kTeamName, sizeof(teamName));
    GetText(shieldFrame, in + kFrame, sizeof(shieldFrame));
    GetText(shieldBackground, in + kBackground, sizeof(shieldBackground));
    GetText(shieldBorder, in + kBorder, sizeof(shieldBorder));
    GetText(shieldTemplate, in + kTemplate, sizeof(shieldTemplate));
    for (uint32_t i = 0; i < 4; ++i)
        colours[i] = QvEGetU32LE(in + kColours + 4 * i);
}
