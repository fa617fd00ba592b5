#!/usr/bin/env python3
"""Writes the sample world of the game under game/ from a seed: the global
settings, every competition's definition, one team file per club (with its
squad), the free agents, kits, shields, first and last name lists and the
text table the data needs. Everything is invented here.

    python3 tools/make_sample_world.py [--seed N] [--out game]

The same seed always gives the same files byte for byte."""
import argparse
import os
import random

FIRST_SEASON = 2012

# Country ids 0 to 4 are the playable countries; the others hold the clubs of
# the international league and the rest of the world's codes.
PLAYABLE = ["ES", "IT", "FR", "UK", "DE"]
OTHER_CODES = ["PT", "NL", "BE", "TR", "GR", "AT", "CH", "SE", "DK", "NO", "PL", "CZ", "HR", "RS", "RO",
               "UA", "RU", "SC", "IE", "HU", "BG", "SK", "SI", "FI", "IS", "CY", "IL", "BR", "AR", "UY",
               "CO", "CL", "MX", "US", "CA", "JP", "KR", "CN", "AU", "NG", "GH", "CM", "CI", "SN", "MA",
               "DZ", "TN", "EG", "ZA", "PY", "PE", "EC", "VE", "BO", "CR", "HN", "JM", "AL", "BA", "MK",
               "ME", "LU", "MT", "LT", "LV", "EE", "BY", "GE", "AM", "AZ", "KZ", "AD", "SM", "LI", "FO"]
INTL_COUNTRIES = ["PT", "NL", "BE", "TR", "GR", "AT", "CH", "SC"]
COUNTRY_NAMES = {"ES": "España", "IT": "Italia", "FR": "Francia", "UK": "Inglaterra", "DE": "Alemania"}

# League layouts: (division name, group, team count); the last division is
# the reserve division held outside the played ones.
LEAGUES = {
    "ES": [("1", 1, 20), ("2", 1, 22), ("3", 1, 20), ("3", 2, 20), ("3", 3, 20), ("3", 4, 20), ("4", 1, 20)],
    "IT": [("1", 1, 20), ("2", 1, 22), ("3", 1, 20), ("3", 2, 20), ("4", 1, 12)],
    "FR": [("1", 1, 20), ("2", 1, 20), ("3", 1, 6)],
    "UK": [("1", 1, 20), ("2", 1, 24), ("3", 1, 6)],
    "DE": [("1", 1, 18), ("2", 1, 18), ("3", 1, 6)],
}
TEAM_BASE = {"ES": 1000, "IT": 2000, "FR": 3000, "UK": 4000, "DE": 5000}
# Each division's strongest club, and how much weaker its last one is.
TOP_STRENGTH = {"1": 82, "2": 70, "3": 60, "4": 52}
DROP = {"1": 14, "2": 12, "3": 10, "4": 8}
INTL_BASE = 6000
INTL_PER_COUNTRY = 6
FREE_AGENTS = 200

SYLLABLES = {
    "ES": ["ra", "mo", "ve", "ga", "lin", "to", "sa", "nez", "do", "ri", "al", "ca", "mar", "ez", "que", "ro", "bel",
           "lo", "za", "co", "ne", "gue", "vi", "llo", "mi", "ta", "ba", "res", "te", "zo"],
    "IT": ["ro", "ma", "cci", "ni", "lo", "ta", "ber", "gi", "vi", "sa", "ler", "do", "no", "bru", "fa", "ri",
           "tel", "li", "ca", "pe", "zzi", "mo", "ga", "ran", "to", "ssi", "ne", "va", "co", "di"],
    "FR": ["ma", "ron", "lu", "ber", "du", "pon", "che", "val", "lain", "mo", "rel", "ga", "ri", "chau", "bon",
           "de", "lac", "ro", "sier", "fau", "tin", "ville", "gou", "net", "ar", "mon", "le", "vin", "bou", "sa"],
    "UK": ["ash", "ton", "brook", "ham", "wil", "mor", "ford", "ley", "den", "mar", "kin", "well", "shaw", "car",
           "by", "wood", "har", "ris", "dale", "fen", "rick", "stow", "lan", "bert", "cole", "win", "thorn", "ell"],
    "DE": ["berg", "hof", "mann", "ler", "bach", "stein", "wal", "ter", "kel", "ro", "fel", "dor", "ha", "gen",
           "brun", "lin", "sch", "mer", "hau", "sen", "dorf", "kir", "wer", "ner", "ing", "rei", "burg", "te"],
    "INTL": ["va", "ko", "ren", "do", "sil", "an", "mer", "ti", "ho", "lu", "ber", "sa", "ni", "vos", "ka", "el",
             "gor", "ma", "to", "rin", "de", "jan", "os", "mi", "ler", "ve", "sen", "ar", "pa", "zi"],
}
CLUB_PREFIXES = {
    "ES": ["Atletico", "Real", "Deportivo", "Club", "Union", "Racing", "Sporting", "CD", "UD", "CF"],
    "IT": ["AC", "US", "Calcio", "Sporting", "Virtus", "Audace", "Pro", "AS", "Unione", "Polisportiva"],
    "FR": ["FC", "Olympique", "AS", "Stade", "Racing", "US", "Sporting", "AJ", "ES", "SC"],
    "UK": ["", "", "", "", "Athletic", "Rovers", "Town", "City", "United", "Wanderers"],
    "DE": ["FC", "SV", "TSV", "VfL", "SpVgg", "Eintracht", "Fortuna", "Union", "SC", "Viktoria"],
    "INTL": ["FC", "SK", "Sporting", "Dinamo", "Olimpia", "Atletico", "Union", "Spartak", "Racing", "Athletic"],
}
# Ages of the footballers of the team files, as weights from 18 to 35: few
# under 22, as the young come mostly from the generated youth, who start below
# their potential (a team file holds no potential apart from the attributes).
AGE_WEIGHTS = {18: 1, 19: 2, 20: 3, 21: 4, 22: 6, 23: 7, 24: 7, 25: 7, 26: 7, 27: 7, 28: 7, 29: 6, 30: 6, 31: 5, 32: 4,
               33: 3, 34: 2, 35: 1}
# Years of contract left at the start, by age band: the young sign longer.
CONTRACT_YEARS = {"young": [1, 2, 3, 3, 4, 4, 5, 5], "prime": [1, 1, 2, 2, 3, 3, 4, 5], "old": [1, 1, 1, 2, 2, 3]}
TRAITS = ["", "", "", "", "", "", "fiel", "trotamundos", "lider", "veloz"]
# Demarcation codes of a balanced squad of 24, by place in the list (the free agents').
SQUAD_CODES = [1, 2, 6, 5, 3, 7, 10, 11, 12, 9, 14, 1, 4, 6, 8, 13, 15, 9, 16, 17, 18, 2, 5, 12]
# Demarcation codes (1 goalkeeper, 2 right back, 3 left back, 4 sweeper, 5 and 6 centre backs, 7 right
# midfielder, 8 right holding, 9 centre forward, 10 playmaker, 11 left midfielder, 12 right winger, 13
# attacking midfielder, 14 left winger, 15 defensive midfielder, 16 and 17 right and left attacking
# midfielders, 18 left holding) of the eleven places of each predefined scheme (the team file's scheme
# line, 1 to 14), in line-up order: the game's own table of schemes.
SCHEME_SLOTS = [
    [1, 2, 6, 5, 3, 7, 10, 11, 12, 9, 14],    # 4-3-3
    [1, 2, 6, 5, 3, 7, 15, 10, 11, 9, 9],     # 4-4-2
    [1, 2, 4, 3, 15, 7, 10, 11, 12, 9, 14],   # 3-4-3
    [1, 6, 4, 5, 15, 7, 8, 18, 11, 13, 9],    # 3-5-2
    [1, 2, 6, 4, 5, 3, 7, 10, 11, 13, 9],     # 5-3-2
    [1, 2, 6, 4, 5, 3, 7, 15, 10, 11, 9],     # 5-4-1
    [1, 2, 6, 5, 3, 8, 18, 12, 13, 9, 14],    # 4-2-4
    [1, 2, 6, 4, 5, 3, 8, 18, 13, 12, 14],    # 5-2-3
    [1, 2, 6, 5, 3, 7, 8, 10, 18, 11, 9],     # 4-5-1
    [1, 6, 4, 5, 7, 15, 11, 16, 10, 17, 9],   # 3-3-3-1
    [1, 2, 6, 5, 3, 8, 18, 16, 13, 17, 9],    # 4-2-3-1
    [1, 2, 6, 5, 3, 7, 15, 11, 16, 17, 9],    # 4-3-2-1
    [1, 2, 6, 5, 3, 15, 7, 8, 18, 11, 9],     # 4-1-4-1
    [1, 2, 6, 5, 3, 7, 8, 18, 11, 13, 9],     # 4-4-1-1
]
MIDFIELD_CODES = (7, 8, 10, 11, 13, 15, 16, 17, 18)


def squad_codes(scheme):
    """The codes of a squad of 24 for a scheme (1 to 14): its eleven, a second goalkeeper, a second man
    for every outfield place, then one more midfielder and one more forward. The goalkeepers stand where
    they stand in SQUAD_CODES, so the draws of a footballer (some of which are a goalkeeper's own) stay
    the same whatever the scheme."""
    slots = SCHEME_SLOTS[scheme - 1]
    midfield = [c for c in slots if c in MIDFIELD_CODES]
    return slots + [1] + slots[1:] + [midfield[len(midfield) // 2], slots[-1]]
KIT_TEMPLATES = ["KitPlayerTemplateAA", "KitPlayerTemplateAB", "KitPlayerTemplateAC", "KitPlayerTemplateAD",
                 "KitPlayerTemplateAE", "KitPlayerTemplateAF", "KitPlayerTemplateAG", "KitPlayerTemplateAH"]
PALETTE = [0xffffff, 0x000000, 0xc8102e, 0x003da5, 0x00843d, 0xffd100, 0x6cace4, 0x7a263a, 0xff8200, 0x5f259f,
           0x8a8d8f, 0x002855]


def role_code(demarcation):
    return {1: 1, 2: 3, 3: 3, 4: 14, 5: 14, 6: 14, 9: 22, 10: 25}.get(demarcation, 32)


class World:
    def __init__(self, seed):
        self.rnd = random.Random(seed)
        self.codes = PLAYABLE + OTHER_CODES
        while len(self.codes) < 246:
            code = chr(65 + self.rnd.randrange(26)) + chr(65 + self.rnd.randrange(26))
            if code not in self.codes:
                self.codes.append(code)
        self.next_player = 1
        self.teams = []  # dicts: id, country, name, city, strength, parent, players
        self.first = {}
        self.last = {}
        self.used_club_names = set()

    def word(self, country, lo, hi):
        syl = SYLLABLES.get(country, SYLLABLES["INTL"])
        w = "".join(self.rnd.choice(syl) for _ in range(self.rnd.randint(lo, hi)))
        return w[0].upper() + w[1:]

    def name_lists(self, country):
        if country not in self.first:
            firsts, lasts = set(), set()
            while len(firsts) < 120:
                firsts.add(self.word(country, 2, 3))
            while len(lasts) < 240:
                lasts.add(self.word(country, 2, 4))
            self.first[country] = sorted(firsts)
            self.last[country] = sorted(lasts)
        return self.first[country], self.last[country]

    def club_name(self, country):
        while True:
            city = self.word(country, 2, 3)
            prefix = self.rnd.choice(CLUB_PREFIXES.get(country, CLUB_PREFIXES["INTL"]))
            name = (city + " " + prefix) if country == "UK" and prefix else (prefix + " " + city).strip()
            if name not in self.used_club_names:
                self.used_club_names.add(name)
                return name, city

    def add_team(self, team_id, country, strength, squad, parent=0, name=None):
        club, city = self.club_name(country)
        team = {"id": team_id, "country": country, "name": name or club, "city": city, "strength": strength,
                "parent": parent, "players": [], "squad": squad}
        self.teams.append(team)
        return team

    def make_players(self, team):
        firsts, lasts = self.name_lists(team["country"])
        for i in range(team["squad"]):
            pid = self.next_player
            self.next_player += 1
            team["players"].append(self.player_block(pid, team, i, firsts, lasts))

    def player_block(self, pid, team, index, firsts, lasts):
        """Draws a footballer and gives the function that writes his block for a squad's codes: his
        place follows the club's scheme, which its team file draws later."""
        r = self.rnd
        keeper = SQUAD_CODES[index % len(SQUAD_CODES)] == 1
        last = r.choice(lasts)
        first = r.choice(firsts)
        level = team["strength"] + r.randint(-8, 8)
        nationality = team["country"]
        if r.randrange(8) == 0:
            nationality = r.choice(self.codes[:40])
        versatile = not keeper and r.randrange(3) == 0
        age = r.choices(list(AGE_WEIGHTS), weights=list(AGE_WEIGHTS.values()))[0]
        band = "young" if age <= 22 else "prime" if age <= 29 else "old"
        head = [
            pid, first + " " + last, last,
            # No wage: the club pays what he expects there (the game fills it in).
            0,
            FIRST_SEASON - 2000 + r.choice(CONTRACT_YEARS[band]),
            "%d/%d/%d" % (r.randint(1, 28), r.randint(1, 12), FIRST_SEASON - age),
            nationality, 1 if nationality not in ("ES", "IT", "FR", "UK", "DE", "PT", "NL", "BE") else 0,
            r.randint(166, 196) if not keeper else r.randint(182, 198), r.randint(64, 90),
            r.randint(1, 6), r.randint(1, 6), r.randint(1, 6),
            r.choice(TRAITS), index + 1,
        ]
        spreads = [r.randint(0, 12) for _ in range(5)]
        tail = [r.randint(30, 90), 1, r.randint(4, 6) if keeper else r.randint(1, 3), r.randint(1, 3),
                r.randint(1, 3), 1, 1, "*SUBEND"]

        def block(codes):
            code = codes[index % len(codes)]
            defender = 2 <= code <= 6
            forward = code in (9, 12, 14)
            # A second place three further down the list, never a goalkeeper's.
            second = codes[(index + 3) % len(codes)] if versatile else 0
            second = 0 if second == 1 else second
            strong = [forward, not defender, forward, forward, defender or keeper]
            attrs = [max(20, min(99, level - 10 + d + (12 if s else 0))) for d, s in zip(spreads, strong)]
            lines = head + ["%d %d 0 0" % (code, second), "%d 0 0 0" % role_code(code), "1 0 0 0"] + attrs + tail
            return "\n".join(str(x) for x in lines) + "\n"

        return block

    def team_file(self, team, local_code):
        r = self.rnd
        s = team["strength"]
        lines = [0, team["id"], "<nombres_qvn>",
                 '<nombre lang="%s">%s</nombre>' % (local_code, team["name"]), "</nombres_qvn>", "<ciudades>",
                 '<ciudad lang="%s">%s</ciudad>' % (local_code, team["city"]), "</ciudades>",
                 team["country"] if team["id"] else "", r.randint(1880, 1995) if team["id"] else 1900,
                 "Estadio " + self.word(team["country"], 2, 3) if team["id"] else "",
                 (max(4, s - 40) * r.randint(1000, 1600) // 1000 * 1000) if team["id"] else 0,
                 team["parent"], "%d.%d" % (max(1, s - 40), r.randint(0, 9)),
                 self.word(team["country"], 2, 2) + " " + self.word(team["country"], 2, 3),
                 0, r.randint(1, 14), r.randint(1, 4)]
        lines += [r.randint(1, 2) for _ in range(9)] + [0] * 40 + ["*SUBEND"]
        out = "\n".join(str(x) for x in lines) + "\n"
        # The squad fits the scheme: every place of it twice, goalkeepers included.
        codes = squad_codes(lines[16]) if team["id"] else SQUAD_CODES
        return out + "".join(block(codes) for block in team["players"]) + "*END\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="cp1252", newline="\n") as f:
        f.write(text)


def build(seed):
    w = World(seed)
    leagues = {}
    # Clubs of the five leagues: strength falls with the division.
    for code in PLAYABLE:
        next_id = TEAM_BASE[code] + 1
        groups = []
        last = len(LEAGUES[code]) - 1
        for n, (div_name, group, count) in enumerate(LEAGUES[code]):
            top = TOP_STRENGTH[div_name]
            # The lower a division, the closer its clubs: what decides a match
            # is how far apart two sides are for their level, and a spread that
            # suits the top division left the last clubs below it hopeless.
            drop = DROP[div_name]
            if n == last:
                # The reserve division sends its clubs up at random in place of
                # the relegated: they stand where the middle of the division
                # above stands (they play no season of their own while they
                # wait), so a promoted club is not a hopeless one.
                above = LEAGUES[code][n - 1][0]
                top = TOP_STRENGTH[above] - DROP[above] // 4
                drop = DROP[above] // 2
            ids = []
            for k in range(count):
                strength = top - (k * drop) // count + w.rnd.randint(-3, 3)
                squad = {"1": 25, "2": 24}.get(div_name, 22)
                team = w.add_team(next_id, code, strength, squad)
                ids.append(team["id"])
                next_id += 1
            groups.append((div_name, group, ids))
        leagues[code] = groups
    by_id = {t["id"]: t for t in w.teams}
    # Reserve sides: a few clubs of the Spanish and Italian third division
    # belong to clubs of the top division.
    for code in ("ES", "IT"):
        top_ids = leagues[code][0][2]
        third = [g for g in leagues[code] if g[0] == "3"]
        for k, (_, _, ids) in enumerate(third):
            reserve = by_id[ids[-(k + 1)]]
            parent = by_id[top_ids[k]]
            reserve["parent"] = parent["id"]
            reserve["name"] = parent["name"] + " B"
    intl = []
    next_id = INTL_BASE + 1
    for code in INTL_COUNTRIES:
        ids = []
        for k in range(INTL_PER_COUNTRY):
            team = w.add_team(next_id, code, 78 - k * 3 + w.rnd.randint(-2, 2), 24)
            ids.append(team["id"])
            next_id += 1
        intl.append((code, ids))
    for team in w.teams:
        w.make_players(team)
    free = {"id": 0, "country": "ES", "name": "Libres", "city": "", "strength": 55, "parent": 0, "players": [],
            "squad": 0}
    for i in range(FREE_AGENTS):
        code = PLAYABLE[i % 5]
        firsts, lasts = w.name_lists(code)
        pid = w.next_player
        w.next_player += 1
        holder = dict(free, country=code, strength=w.rnd.randint(50, 76))
        free["players"].append(w.player_block(pid, holder, i % 24, firsts, lasts))
    return w, leagues, intl, free


# European places per country: (fixed, possible). Each season the leagues' and
# cups' places come first, then the quotas fill the draw up to its count.
CUP_QUOTAS = {"ES": (3, 1), "IT": (2, 1), "UK": (3, 1), "DE": (3, 1), "FR": (2, 1)}
CUP_QUOTA_OTHER = (1, 1)
LEAGUE_QUOTAS = {True: (2, 5), False: (1, 3)}  # by playable country
# What each league sends: the European cup's zone and the European league's.
CUP_ZONE, LEAGUE_ZONE = 4, 2
CUP_SEEDS, CUP_COUNT, LEAGUE_COUNT = 8, 32, 48


def check_european_places(leagues, intl):
    """Refuses quotas with which a season could not fill a European draw.

    The draws need exactly 32 and 48 clubs. What the leagues, the cups, the
    holder and the seeds send must stay within that count whatever the
    season's results; the quotas (capped by each country's top-division clubs
    that the European cup leaves) must reach it even when a country's seeds
    or cup winners were already qualified and take a fixed place for
    nothing."""
    top = {code: len(groups[0][2]) for code, groups in leagues.items()}
    top.update({code: len(ids) for code, ids in intl})
    countries = PLAYABLE + INTL_COUNTRIES
    cup = {c: CUP_QUOTAS.get(c, CUP_QUOTA_OTHER) for c in countries}
    # European cup: the holder, every league's zone and the definition's seeds at the most.
    forced = 1 + CUP_ZONE * len(PLAYABLE) + CUP_SEEDS
    reach = sum(max(CUP_ZONE if c in PLAYABLE else 0, min(top[c], f + p)) for c, (f, p) in cup.items())
    if forced > CUP_COUNT or reach < CUP_COUNT:
        raise SystemExit("copa_europa: %d forced and %d reachable places for a draw of %d" % (forced, reach, CUP_COUNT))
    # European league: every league's zone, every cup's winner (two cups in France and England).
    cups = len(PLAYABLE) + 2
    forced = LEAGUE_ZONE * len(PLAYABLE) + cups
    reach = 0
    for c in countries:
        f, p = LEAGUE_QUOTAS[c in PLAYABLE]
        # The clubs the European cup may take from the country.
        taken = (CUP_ZONE + 1) if c in PLAYABLE else sum(cup[c])
        reach += min(top[c] - taken, f + p) - f
    if forced > LEAGUE_COUNT or reach < LEAGUE_COUNT:
        raise SystemExit("liga_europa: %d forced and %d reachable places for a draw of %d" % (
            forced, reach, LEAGUE_COUNT))


def competition(cid, kind, country, body):
    head = '<?xml version="1.0" encoding="windows-1252"?>\n<competicion>\n<id>%d</id>\n<type>%s</type>\n' % (cid, kind)
    if country:
        head += "<country>%s</country>\n" % country
    return head + body + "</competicion>\n"


def equipos(ids, indent=""):
    return "".join("%s<equipo>%d</equipo>\n" % (indent, i) for i in ids)


def write_world(out, seed):
    w, leagues, intl, free = build(seed)
    data = os.path.join(out, "data")
    eq = os.path.join(data, "equipos")
    local = PLAYABLE[0]
    for team in w.teams:
        write(os.path.join(eq, "eq%05d.dbt" % team["id"]), w.team_file(team, local))
    write(os.path.join(eq, "eq99999.dbt"), w.team_file(free, local))

    # Kits and shields.
    kits, shields = ["<equipaciones>\n"], ["<escudos>\n"]
    for team in w.teams:
        a, b, c = w.rnd.sample(PALETTE, 3)
        away = w.rnd.choice([x for x in PALETTE if x not in (a, b)])
        tpl, tpl2 = w.rnd.choice(KIT_TEMPLATES), w.rnd.choice(KIT_TEMPLATES)
        kits.append('<e cod_equipo="%d"><player_home_shirt_template_file>%s</player_home_shirt_template_file>'
                    "<player_home_shirt_col_a>%06x</player_home_shirt_col_a><player_home_shirt_col_b>%06x"
                    "</player_home_shirt_col_b><player_home_shirt_col_c>%06x</player_home_shirt_col_c>"
                    "<player_home_shorts_col_a>%06x</player_home_shorts_col_a>"
                    "<player_away_shirt_template_file>%s</player_away_shirt_template_file>"
                    "<player_away_shirt_col_a>%06x</player_away_shirt_col_a><player_away_shirt_col_b>%06x"
                    "</player_away_shirt_col_b><player_away_shirt_col_c>%06x</player_away_shirt_col_c></e>\n"
                    % (team["id"], tpl, a, b, c, b, tpl2, away, a, c))
        # One shape for the frame, the background (and its border) and the template, as the atlas names them:
        # <shape>A for the frame and background, <shape><design> for the template. The second draw is kept so
        # that the clubs' kits stay as they were drawn.
        shape = w.rnd.choice(["A", "B", "C"])
        w.rnd.choice(["AA", "AB", "AC", "AD"])
        design = w.rnd.choice(["A", "B", "C", "D", "E"])
        shields.append('<e cod_equipo="%d"><shield_frame>ShieldFrame%sA</shield_frame>'
                       "<shield_background>ShieldBackground%sA</shield_background>"
                       "<shield_template>ShieldTemplate%s%s</shield_template>"
                       "<col_a>%06x</col_a><col_b>%06x</col_b><col_c>%06x</col_c></e>\n"
                       % (team["id"], shape, shape, shape, design, a, b, c))
    write(os.path.join(eq, "equipaciones.xml"), "".join(kits) + "</equipaciones>\n")
    write(os.path.join(eq, "escudos.xml"), "".join(shields) + "</escudos>\n")

    # Names.
    for code in sorted(w.first):
        write(os.path.join(data, "names", "%s_FIRST.TXT" % code), "\n".join(w.first[code]) + "\n")
        write(os.path.join(data, "names", "%s_LAST.TXT" % code), "\n".join(w.last[code]) + "\n")

    # Global settings.
    tiers = {"ES": [3, 4, 6, 7, 10], "IT": [3, 4, 6, 7, 10], "FR": [2, 3, 5, 6, 8], "UK": [4, 4, 6, 8, 10],
             "DE": [3, 4, 5, 6, 8]}
    g = ["<global>", "<max_users>4</max_users>", "<pais_local>0</pais_local>", "<paises_jugables>"]
    g += ["<pais_jugable>%s</pais_jugable>" % c for c in PLAYABLE]
    g += ["</paises_jugables>", "<random_juveniles>400</random_juveniles>",
          "<temporada_inicial><year>%d</year></temporada_inicial>" % FIRST_SEASON, "<fichajes>"]
    for code in PLAYABLE:
        g.append('<pais name="%s">' % code + "".join('<tipo name="%s">%d</tipo>' % (chr(97 + i), n)
                                                    for i, n in enumerate(tiers[code])) + "</pais>")
    g += ["</fichajes>", "</global>"]
    write(os.path.join(data, "global.xml"), "\n".join(g) + "\n")

    # Competitions; ids 0 to 21.
    cid = iter(range(1, 40))
    week = '<week num="1" date="18/8/%d" week_day="sat"/>\n' % FIRST_SEASON
    top = {}
    for code in PLAYABLE:
        body = "<liga>\n"
        for div_name, group, ids in leagues[code]:
            body += '<division name="%s" group="%d">\n' % (div_name, group) + equipos(ids)
            if div_name == "1":
                body += ('<zone name="upper_0" size="%d"/>\n<zone name="upper_1" size="%d"/>\n'
                         '<zone name="lower_0" size="3"/>\n<objective name="campeonato" position="1"/>\n'
                         '<objective name="permanencia" position="%d"/>\n' % (CUP_ZONE, LEAGUE_ZONE, len(ids) - 3))
            body += "</division>\n"
        body += "</liga>\n" + week
        write(os.path.join(data, "liga_%s.xml" % code.lower()), competition(next(cid), "liga", code, body))
        top[code] = leagues[code][0][2]
    for code in PLAYABLE:
        ids = top[code]
        body = "<copa>\n<campeon>%d</campeon>\n<subcampeon>%d</subcampeon>\n" % (ids[1], ids[3])
        body += "<estadio_final><equipo>%d</equipo></estadio_final>\n</copa>\n" % ids[0]
        write(os.path.join(data, "copa_%s.xml" % code.lower()), competition(next(cid), "copa", code, body))
    for code in ("FR", "UK"):
        ids = top[code]
        body = "<copa>\n<campeon>%d</campeon>\n<subcampeon>%d</subcampeon>\n" % (ids[2], ids[5])
        body += "<estadio_final><equipo>%d</equipo></estadio_final>\n</copa>\n" % ids[1]
        write(os.path.join(data, "copa2_%s.xml" % code.lower()), competition(next(cid), "copa2", code, body))
    for code in PLAYABLE:
        ids = top[code]
        body = ""
        if code == "IT":
            body = "<copa><estadio_final><equipo>%d</equipo></estadio_final></copa>\n" % ids[2]
        elif code == "UK":
            body = "<supercopa><estadio_final><equipo>%d</equipo></estadio_final></supercopa>\n" % ids[0]
        write(os.path.join(data, "supercopa_%s.xml" % code.lower()),
              competition(next(cid), "supercopa", code, body))
    # European competitions: the best clubs of every country in four pots.
    quotas = CUP_QUOTAS
    check_european_places(leagues, intl)
    ranked = sorted([i for c in PLAYABLE for i in top[c][:12]] + [i for _, ids in intl for i in ids[:3]],
                    key=lambda i: -[t for t in w.teams if t["id"] == i][0]["strength"])
    cup, league = ranked[:32], ranked[32:80]
    body = "<campeon>%d</campeon>\n<cabezas_serie>\n%s</cabezas_serie>\n" % (cup[0], equipos(cup[:8]))
    for p in range(4):
        body += '<bombo name="%d">\n%s</bombo>\n' % (p, equipos(cup[p * 8:p * 8 + 8]))
    for code in PLAYABLE + INTL_COUNTRIES:
        fijo, posible = quotas.get(code, CUP_QUOTA_OTHER)
        body += "<participacion><pais>%s</pais><fijo>%d</fijo><posible>%d</posible></participacion>\n" % (
            code, fijo, posible)
    write(os.path.join(data, "copa_europa.xml"), competition(next(cid), "copa_europa", "", body))
    body = "<campeon>%d</campeon>\n" % league[0]
    for p in range(4):
        body += '<bombo name="%d">\n%s</bombo>\n' % (p, equipos(league[p * 12:p * 12 + 12]))
    for code in PLAYABLE + INTL_COUNTRIES:
        fijo, posible = LEAGUE_QUOTAS[code in PLAYABLE]
        body += "<participacion><pais>%s</pais><fijo>%d</fijo><posible>%d</posible></participacion>\n" % (
            code, fijo, posible)
    write(os.path.join(data, "liga_europa.xml"), competition(next(cid), "liga_europa", "", body))
    body = "<copa><estadio_final><equipo>%d</equipo></estadio_final></copa>\n" % top["DE"][0]
    write(os.path.join(data, "supercopa_europa.xml"), competition(next(cid), "supercopa_europa", "", body))
    body = "<ligas>\n" + "".join("<liga>\n%s</liga>\n" % equipos(ids) for _, ids in intl) + "</ligas>\n" + week
    write(os.path.join(data, "liga_intl.xml"), competition(next(cid), "internacional", "", body))
    write(os.path.join(data, "amistosa.xml"), competition(0, "amistosa", "", ""))

    # Text table: country codes and names, and the texts the game core shows.
    t = ['/* Sample world texts (generated by tools/make_sample_world.py) */']
    for i, code in enumerate(w.codes):
        t.append('MAIN_IDENTIFICADOR_PAIS_%02d "%s"' % (i, code))
        t.append('MAIN_NOMBRE_PAIS_%02d "%s"' % (i, COUNTRY_NAMES.get(code, code)))
    t += ['COMPANY_NAME "Qvendo Games"', 'GAME_NAME "Qvendo"', 'PROFILE_FOLDER "Perfiles"',
          'EDITOR_FOLDER "Editor"', 'DIALOG_ERROR "Error"', 'MSG_BOX_CLOSE "Cerrar"',
          'NA_INFO "Sin información"',
          'ERROR_SAVE_SIGNATURE "El fichero no es una partida guardada."',
          'ERROR_SAVE_VERSION "La partida guardada es de otra versión del juego."',
          'ERROR_SAVE_DAMAGED "La partida guardada está dañada y no se puede cargar."',
          'ERROR_PROFILE_SIGNATURE "El fichero no es un perfil."',
          'ERROR_PROFILE_VERSION "El perfil es de otra versión del juego."',
          'SCR_SAVEGAME_AUTOSAVE "Guardado automático"', 'SCR_SAVEGAME_SAVED "Partida guardada"',
          'SCR_PROFILES_AUTOPERFIL_TEXT "Perfil %d"',
          'SCR_EDITOR_EXPORT_SHIELDS_HELP "Pon aquí los escudos como PNG con el número del equipo."',
          'SCR_EDITOR_IMPORT_SUCCESS "Datos importados"', 'SCR_EDITOR_RESTORE_SUCCESS "Datos restaurados"']
    for key in ["liga", "copa", "copa2", "supercopa", "copa_europa", "liga_europa", "supercopa_europa",
                "amistosa", "internacional"]:
        t.append('TIPO_COMPETICION_NOMBRE_%s "%s"' % (key.upper(), key.replace("_", " ").title()))
    # What a fixture and a manager's record say of a competition: its rounds, groups and standings.
    t += ['PARTIDO_INFO_CAMPEON "Campeón"', 'PARTIDO_INFO_SUBCAMPEON "Subcampeón"',
          'PARTIDO_INFO_LIGA "Jornada %d"', 'PARTIDO_INFO_LIGA_POS "%d. clasificado"', 'PARTIDO_INFO_IDA "Ida"',
          'PARTIDO_INFO_VUELTA "Vuelta"', 'PARTIDO_INFO_REPLAY "Desempate"', 'PARTIDO_INFO_PROMOCION "Promoción"',
          'PARTIDO_INFO_DESCENSO "Promoción de descenso"']
    for key, name in [("FINAL", "Final"), ("SEMIFINAL", "Semifinal"), ("CUARTOS", "Cuartos de final"),
                      ("OCTAVOS", "Octavos de final"), ("DIECISEISAVOS", "Dieciseisavos de final"),
                      ("TREINTAIDOSAVOS", "Treintaidosavos de final"), ("LIGUILLA", "Fase de grupos"),
                      ("TURNO_1", "Primera ronda"), ("TURNO_2", "Segunda ronda"), ("TURNO_3", "Tercera ronda"),
                      ("TURNO_4", "Cuarta ronda")]:
        t.append('COMPETICION_FASE_%s "%s"' % (key, name))
    t += ['COMPETICION_GRUPO_%02d "Grupo %s"' % (g, chr(65 + g)) for g in range(12)]
    write(os.path.join(out, "text", "TranslateTable.esp"), "\n".join(t) + "\n")
    return w


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=2012)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game"))
    args = parser.parse_args()
    w = write_world(args.out, args.seed)
    print("%d clubs, %d players" % (len(w.teams), w.next_player - 1))


if __name__ == "__main__":
    main()
