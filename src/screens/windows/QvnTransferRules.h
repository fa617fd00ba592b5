// What the transfer windows (offer, player card, offers list) share: the
// manager's club and sporting director, the count of offer slots in use, a
// salary's share for the rest of the season, and the staff's dialogs.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "club/offers/QvnOferta.h"
#include "core/QvETextFormat.h"

class CQvnEmpleadoDirectorDeportivo;
class CQvnEquipo;
class CQvnJugador;
class CQvnUser;

namespace QvnTransfer {

// Live offers and analysis requests together: a new one needs a slot under this.
constexpr uint32_t kMaxSlots = CQvnOferta::kMaxPlazas;
// A squad of next season this large takes no more players.
constexpr uint32_t kFullSquad = 30;
// Staff who speak the dialogs.
constexpr int32_t kDirector = 3;
constexpr int32_t kBoard = 4;

CQvnUser* ManagerUser();
CQvnEquipo* ManagerClub();
CQvnEmpleadoDirectorDeportivo* Director();
// The club's live offers (neither analyses nor accepted) and its analysis requests.
uint32_t SlotsUsed(CQvnEquipo* club);
// The salary for the weeks left of the season, worked out in double precision and truncated.
int64_t RestOfSeason(int64_t salary);
// The player leaves the manager's club by an accepted offer: another club's, or as one of the
// players his own club gives in exchange.
bool IsLeaving(CQvnJugador* player, CQvnEquipo* managerClub);
// The club's squad of next season: its seniors of 35 or younger with more than a year of contract who are not
// leaving, and the players its accepted transfers (not loans) bring from other clubs.
uint32_t NextSeasonSquad(CQvnEquipo* club);
// The staff member of the category says the text of the key.
void Say(const char* key, int32_t category);
// The same with the key's text as a format, checked against the values.
void SayFormatted(const char* key, int32_t category, std::initializer_list<SQvEFormatArg> args);

} // namespace QvnTransfer
