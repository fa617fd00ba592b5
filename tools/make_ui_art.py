#!/usr/bin/env python3
"""Draws the interface art into the game folder: atlas sheets (PNG) with their
descriptions (XML, root "TextureAtlas") in game/textures, flat shapes and
plain icons for every atlas name the program and its scripts use.

    python3 tools/make_ui_art.py [--out game]

Names. An atlas name is "<atlas>\\<image>" ("general\\slider"): the image
lands on the sheet game/textures/<atlas>.png and its description
<atlas>.xml; a name without a backslash ("cursor_dedo") lands on "general".
The atlas registry finds an image under both "<atlas>\\<image>" and its plain
"<image>", so a plain image name is used by one atlas only (checked here).

Where the names come from: the table NAMES below, then every name list in
tools/ui_art/ (one file per later piece of work, e.g. tools/ui_art/editor.txt),
read in file-name order. A name list is plain text:
    # a comment, to the end of the line; blank lines are skipped
    <atlas name> [<kind> [<width>x<height>]]
one name a line, the kind of flat shape drawn (KINDS below; "box" when none)
and its size in pixels (32x32 when none) separated by blanks. A name given
twice keeps its first entry. A line of a list that names an unknown kind or a
bad size stops the script with the file and line.

Loose textures (LOOSE below) are single pictures of game/textures that the
program loads by name rather than through an atlas: the line tracer's band,
dashed band and knob, and the object editor's backdrop.

Everything is drawn from the names alone: the same files every run."""
import argparse
import hashlib
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LISTS = os.path.join(ROOT, "tools", "ui_art")
SHEET_WIDTH = 1024
PAD = 1
# Sheets whose texture coordinates are fixed by the program, not by their description.
MIN_SHEET_HEIGHT = {"lights": 1024}

# --- the name table -------------------------------------------------------------
# (name, kind, width, height); kind None: "box".

SCOREBOARD = [
    ("banda-marcador", "band", 600, 110), ("barra-nombre-player", "bar", 420, 50),
    ("amarilla", "card_yellow", 20, 28), ("roja", "card_red", 20, 28), ("lesionado", "cross", 20, 28),
    ("timer-base", "box", 111, 26),
    ("timer-1x-off", "box", 22, 20), ("timer-1x-on", "box_on", 22, 20),
    ("timer-2x-off", "box", 22, 20), ("timer-2x-on", "box_on", 22, 20),
    ("timer-4x-off", "box", 22, 20), ("timer-4x-on", "box_on", 22, 20),
    ("tacticas-off", "box", 80, 30), ("tacticas-on", "box_on", 80, 30),
    ("carta01", "box", 97, 71), ("carta02", "box", 97, 1), ("carta03", "box", 97, 32),
    ("carta_Glow", "glow", 120, 155), ("triangulito-carta", "arrow_down", 16, 16),
] + [(card, "icon", 94, 94) for card in (
    "entrada", "presion", "asaltodirecto", "juegobandas", "mantenerbalon", "entrelineas", "fueradejuego",
    "jugadasensayadas", "despejes", "triangulaciones")]

CURSORS = ["cursor_mano_abierta", "cursor_mano_cerrada", "cursor_dedo", "cursor_intercambio", "cursor_volver",
           "cursor_mas", "cursor_eliminar", "cursor_no_permitido"]

GENERAL = [
    ("fondo_input_option", "frame", 120, 25), ("slider", "bar", 200, 12), ("slider_on", "bar_on", 200, 12),
    ("check_on", "check", 24, 24), ("check_on_over", "check", 24, 24), ("check_off", "frame", 24, 24),
    ("check_off_over", "frame", 24, 24), ("sombra_70", "shadow", 160, 160),
    ("frame_general_no_trazo", "frame", 96, 96), ("frame_carta", "frame", 96, 96),
    ("frame_general_alpha", "frame", 96, 96), ("frame_general_alpha_dark", "frame", 96, 96),
    ("frame_general_titulo", "bar", 96, 40), ("frame_general_brillo_izquierda", "gradient", 48, 96),
    ("frame_general_brillo_derecha", "gradient", 48, 96), ("separador", "bar", 16, 2),
    ("separador_filtro", "bar", 2, 16), ("pixel_blanco", "white", 4, 4), ("tabla_fondo", "frame", 256, 64),
    ("tabla_degradado", "gradient", 256, 64), ("degradado_general", "gradient", 64, 64),
    ("0011gradient", "gradient", 64, 16), ("editor_gradient", "gradient", 64, 16), ("lock", "lock", 32, 32),
    ("tab_background", "box", 128, 32), ("filtros_selector_peq", "frame", 64, 32),
    ("boton-menuprincipal", "button", 103, 83), ("btn_round", "disc", 48, 48), ("btn_round_over", "disc", 48, 48),
    ("AR_knob_end", "disc", 16, 16), ("flap_triangle", "arrow_right", 16, 16), ("icon_moneda", "disc", 24, 24),
    ("color_map", "gradient", 64, 64), ("dropdown_arrow_up", "arrow_up", 16, 16),
    ("dropdown_arrow_down", "arrow_down", 16, 16), ("dropdown_arrow_left", "arrow_left", 16, 16),
    ("dropdown_arrow_right", "arrow_right", 16, 16), ("btn_ico_close", "cross", 24, 24),
    ("btn_ico_nav_left", "arrow_left", 24, 24), ("btn_ico_nav_right", "arrow_right", 24, 24),
    ("btn_ico_next", "arrow_right", 24, 24), ("btn_ico_prev", "arrow_left", 24, 24),
    ("btn_ico_plus", "plus", 24, 24), ("btn_ico_switch", "arrow_right", 24, 24),
    ("pcircle_back", "dark_disc", 84, 84), ("pcircle_mask", "mask_ring", 84, 84),
    ("pcircle_mask_in", "disc", 128, 128),
    ("pcircle_small_back", "dark_disc", 56, 56), ("pcircle_small_mask", "mask_ring", 56, 56),
    ("pcircle_mini_back", "dark_disc", 32, 32), ("pcircle_mini_mask", "mask_ring", 32, 32),
    ("playerhead_por", "person", 48, 48), ("playerhead_def", "person", 48, 48),
    ("playerhead_med", "person", 48, 48), ("playerhead_del", "person", 48, 48),
    ("boton", "button", 160, 40), ("boton1", "button", 160, 40), ("boton2", "button", 200, 48),
    ("boton3", "button", 120, 32), ("boton4", "button", 240, 56), ("ico_carpeta", "box", 32, 28),
    ("ico_carpeta_over", "box_on", 32, 28),
] + [(name + suffix, "button", 48, 48) for name in (
    "btn_aceptar", "btn_aforo", "btn_buscar", "btn_cambiar", "btn_cancelar", "btn_cerrar", "btn_editor",
    "btn_finanzas", "btn_help", "btn_negociar", "btn_plus") for suffix in ("", "_over")] + [
    (cursor, "cursor", 32, 32) for cursor in CURSORS]

ALINEACION = [
    ("demarcacion_campo", "pitch", 210, 315), ("demarcacion_campo_pos", "disc", 32, 32),
    ("demarcacion_campo_primary", "disc", 32, 32), ("demarcacion_campo_secondary", "ring", 32, 32),
    ("demarcacion_campo_pos-selected", "disc", 32, 32), ("demarcacion_campo_primary-selected", "disc", 32, 32),
    ("demarcacion_campo_secondary-selected", "ring", 32, 32), ("dem_preferida", "disc", 16, 16),
    ("dem_secundaria", "ring", 16, 16), ("arrow_enter", "arrow_up", 16, 16), ("arrow_exit", "arrow_down", 16, 16),
    ("campito", "pitch", 60, 90), ("campito_pos", "disc", 8, 8), ("campito_star", "star", 12, 12),
    ("estrella-on", "star", 16, 16), ("estrella-half", "half_star", 16, 16), ("estrella-off", "star_off", 16, 16),
    ("frame_myteam", "vignette", 720, 720), ("ico_amarilla", "card_yellow", 12, 16),
    ("ico_amarilla_x2", "card_yellow", 16, 16), ("ico_tarjetaroja", "card_red", 12, 16),
    ("ico_lesion", "cross", 16, 16), ("ico_portero", "disc", 16, 16), ("ico_defensa", "disc", 16, 16),
    ("ico_centro", "disc", 16, 16), ("ico_delantero", "disc", 16, 16), ("intermedio_flecha", "arrow_right", 16, 16),
]

PARTIDO = [
    ("penal_acierto", "check", 32, 32), ("penal_fallo", "cross", 32, 32), ("arrow_player_in", "arrow_up", 16, 16),
    ("arrow_player_out", "arrow_down", 16, 16), ("btn-final-partido", "icon", 44, 44),
    ("btn-mitad-partido", "icon", 44, 44), ("btn-simulador", "icon", 44, 44), ("campo_back", "pitch", 635, 700),
    ("campo_contra_ataque", "glow", 575, 700), ("campo_directo", "glow", 575, 700), ("campo_mixto", "glow", 575, 700),
    ("campo_posesion", "glow", 575, 700), ("campo_sombra", "shadow", 635, 700), ("shirt_lesionado", "cross", 16, 16),
    # The expected performance's badge at the small shirt's lower right, clear of its number.
    ("shirt_media", "badge", 32, 20), ("shirt_tarjeta_amarilla", "card_yellow", 12, 16),
    ("shirt_tarjeta_roja", "card_red", 12, 16),
]

STAFF = ["tecnico", "medico", "fisico", "deportivo", "directiva", "empleado_tecnico", "empleado_medico",
         "empleado_fisico", "empleado_deportivo", "empleado_directivo"]
# The clubs' countries of the sample world, each a flag of three bands.
COUNTRIES = ["ES", "IT", "UK", "DE", "FR", "PT", "NL", "BE", "TR", "GR", "AT", "CH", "SC"]
SHAPES = "ABCD"
TEMPLATES = "ABCDE"


def name_table():
    """The program's own names: (name, kind, width, height)."""
    table = []
    table += [("simulador\\" + n, k, w, h) for n, k, w, h in SCOREBOARD]
    table += [("general\\" + n, k, w, h) for n, k, w, h in GENERAL]
    table += [("alineacion\\" + n, k, w, h) for n, k, w, h in ALINEACION]
    table += [("partido\\" + n, k, w, h) for n, k, w, h in PARTIDO]
    table += [("empleados\\" + n, "person", 96, 96) for n in STAFF]
    table += [("sip\\close_blue", "cross", 24, 24), ("sip\\close_blue_over", "cross", 24, 24),
              ("sip\\shadow", "shadow", 96, 96), ("sip\\shadow_msg", "shadow", 96, 48)]
    table += [("flags\\flag_" + code, "flag", 48, 32) for code in COUNTRIES]
    for s in SHAPES:
        table += [("shields\\ShieldFrame%cA" % s, "shield_frame", 64, 64),
                  ("shields\\ShieldBackground%cA" % s, "shield", 64, 64),
                  ("shields\\ShieldBorder%cA" % s, "shield_frame", 64, 64)]
        table += [("shields\\ShieldTemplate%c%c" % (s, t), "shield", 64, 64) for t in TEMPLATES]
    table += [("shields\\ShirtStripShortBackground", "template", 64, 16),
              # The small shirt: its number (two digits 11.7 apart, 5 above the middle) ends above the
              # badge at (25, 30).
              ("shields\\ShirtsPreviewBackgroundAA", "shirt", 48, 48)]
    table += [("ficha\\ShirtsBig_BackgroundAA", "shirt", 128, 128), ("ficha\\ShirtsBig_LightingAA", "glow", 128, 128),
              ("ficha\\background", "box", 128, 128)]
    table += [("ficha\\ShirtsBig_TemplateA%c" % t, "shirt_template", 128, 128) for t in TEMPLATES]
    table += [("ficha\\ShirtsBig_NumberA%d" % d, "digit%d" % d, 32, 48) for d in range(10)]
    # The small shirt's digits stand on a dark plate: white ink alone is lost on white stripes.
    table += [("ficha\\ShirtsPreview_NumberA%d" % d, "plate%d" % d, 11, 20) for d in range(10)]
    # The stadium view lays the sheet's rectangle (3, 3)-(513, 289) of a 1024-high sheet over the screen when
    # its post-render is off: a soft vignette, packed first (tallest) so that it holds that rectangle.
    table += [("lights\\brillo_boton", "glow", 64, 32), ("lights\\brillo_carta", "glow", 96, 128),
              ("lights\\shine", "shine", 1000, 120), ("lights\\luces_estadio", "vignette", 516, 292)]
    table += [("tacticas\\campo", "pitch", 240, 360), ("tacticas\\campo_mini_esquema", "pitch", 60, 90),
              ("tacticas\\campo_tactica_tilex4", "quarters", 64, 64),
              ("tacticas\\circulito-add-tactica-personalizada", "plus", 32, 32),
              ("tacticas\\tacticas_esquemas_circulo", "ring", 32, 32)]
    table += [("mercado\\" + n, k, w, h) for n, k, w, h in (
        ("barra-superior", "underline", 256, 32), ("equipo-rival-seleccionado", "frame", 96, 32),
        ("frame_seleccion_equipos", "frame", 660, 100), ("ico_analisis", "icon", 32, 32),
        ("ico_ofertas", "icon", 32, 32), ("selector_equipo_externo", "frame", 96, 32))]
    table += [("menu_principal\\" + n, k, w, h) for n, k, w, h in (
        # The menus hold their switch lists (460 wide, up to four rows) at their outer side, clear of the
        # weather panel, the ball and the play button between them.
        # The upper two leave their inner top corner open for the weather panel between them (256 x 190,
        # 74 over each and 148 down into them).
        ("back_competiciones", "notch_right", 560, 200), ("back_entrenamiento", "notch_left", 560, 200),
        ("back_gestion", "box", 560, 200), ("back_plantilla", "box", 560, 200),
        ("back_weather_info", "box", 256, 190), ("balon", "disc", 48, 48), ("playbtn", "button", 144, 56),
        ("playbtn_over", "button", 144, 56))]
    table += [("copas_local\\copa_copa", "cup", 64, 64), ("lesionados\\caduceo", "plus", 32, 32),
              ("caja\\grafica_line", "bar", 16, 4), ("mapa\\mapa", "map", 1000, 962)]
    return table


# --- shapes --------------------------------------------------------------------

FONT_DIGITS = {}
DIGITS = ["01110100011001110101110011000101110", "00100011000010000100001000010001110",
          "01110100010000100010001000100011111", "11111000100010000010000011000101110",
          "00010001100101010010111110001000010", "11111100001111000001000011000101110",
          "00110010001000011110100011000101110", "11111000010001000100010000100001000",
          "01110100011000101110100011000101110", "01110100011000101111000010001001100"]


def bold_digit(bits, w, h):
    """Whether a pixel of a w x h box lies on a digit of the 5 x 7 pattern, each cell widened by a quarter
    of a cell so that strokes stay bold when the picture is drawn small."""
    cw, ch = w / 5.0, h / 7.0

    def on(px, py):
        if not (0 <= px < w and 0 <= py < h):
            return False
        for dx in (-0.25, 0.0, 0.25):
            for dy in (-0.25, 0.0, 0.25):
                cx, cy = int((px + 0.5) / cw + dx), int((py + 0.5) / ch + dy)
                if 0 <= cx < 5 and 0 <= cy < 7 and bits[cy * 5 + cx] == "1":
                    return True
        return False
    return on


def font_outlines(path, chars):
    """The outlines of some characters of a TrueType face, in font units: {char: [contour, ...]}, a contour a
    closed list of points with its quadratic curves flattened."""
    import struct
    data = open(path, "rb").read()
    tables = {}
    for k in range(struct.unpack(">H", data[4:6])[0]):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * k:28 + 16 * k])
        tables[tag.decode("latin-1")] = offset
    long_loca = struct.unpack(">h", data[tables["head"] + 50:tables["head"] + 52])[0] == 1
    cmap = tables["cmap"]
    segments = None
    for k in range(struct.unpack(">H", data[cmap + 2:cmap + 4])[0]):
        platform, encoding, offset = struct.unpack(">HHI", data[cmap + 4 + 8 * k:cmap + 12 + 8 * k])
        sub = cmap + offset
        if platform == 3 and encoding == 1 and struct.unpack(">H", data[sub:sub + 2])[0] == 4:
            segments = sub
    count = struct.unpack(">H", data[segments + 6:segments + 8])[0] // 2
    ends = segments + 14

    def glyph_index(code):
        for i in range(count):
            end, start, delta, ro = (struct.unpack(">H", data[base + 2 * i:base + 2 * i + 2])[0] for base in (
                ends, ends + 2 * count + 2, ends + 4 * count + 2, ends + 6 * count + 2))
            if start <= code <= end:
                if ro == 0:
                    return (code + delta) & 0xFFFF
                at = ends + 6 * count + 2 + 2 * i + ro + 2 * (code - start)
                return (struct.unpack(">H", data[at:at + 2])[0] + delta) & 0xFFFF
        return 0

    def glyph_offset(index):
        loca = tables["loca"]
        if long_loca:
            return struct.unpack(">I", data[loca + 4 * index:loca + 4 * index + 4])[0]
        return 2 * struct.unpack(">H", data[loca + 2 * index:loca + 2 * index + 2])[0]

    out = {}
    for ch in chars:
        g = tables["glyf"] + glyph_offset(glyph_index(ord(ch)))
        contours = struct.unpack(">h", data[g:g + 2])[0]
        last = list(struct.unpack(">%dH" % contours, data[g + 10:g + 10 + 2 * contours]))
        at = g + 10 + 2 * contours
        at += 2 + struct.unpack(">H", data[at:at + 2])[0]
        n = last[-1] + 1
        flags = []
        while len(flags) < n:
            f = data[at]
            at += 1
            repeat = 1
            if f & 8:
                repeat += data[at]
                at += 1
            flags += [f] * repeat
        coords = []
        for short, same in ((2, 16), (4, 32)):
            value, values = 0, []
            for f in flags:
                if f & short:
                    value += data[at] if f & same else -data[at]
                    at += 1
                elif not f & same:
                    value += struct.unpack(">h", data[at:at + 2])[0]
                    at += 2
                values.append(value)
            coords.append(values)
        contours_out = []
        first = 0
        for end in last:
            pts = [(coords[0][i], coords[1][i], flags[i] & 1) for i in range(first, end + 1)]
            first = end + 1
            # Implied on-curve points between two off-curve ones; start on an on-curve point.
            full = []
            for i, p in enumerate(pts):
                q = pts[i - 1]
                if not p[2] and not q[2]:
                    full.append(((p[0] + q[0]) / 2.0, (p[1] + q[1]) / 2.0, 1))
                full.append(p)
            k = next(i for i, p in enumerate(full) if p[2])
            full = full[k:] + full[:k]
            poly = []
            for i, p in enumerate(full):
                if p[2]:
                    poly.append((float(p[0]), float(p[1])))
                    continue
                a, b = full[i - 1], full[(i + 1) % len(full)]
                for t in (0.125 * j for j in range(1, 8)):
                    poly.append(((1 - t) ** 2 * a[0] + 2 * t * (1 - t) * p[0] + t * t * b[0],
                                 (1 - t) ** 2 * a[1] + 2 * t * (1 - t) * p[1] + t * t * b[1]))
            contours_out.append(poly)
        out[ch] = contours_out
    return out


def font_digits(w, h):
    """Coverage functions of the ten digits of the interface's bold face, each stretched into a w x h box (one
    height and width for all, so that they stand on one line), centred: a shirt number's tall figures."""
    outlines = font_outlines(os.path.join(ROOT, "game", "textures", "fonts", "LiberationSansBold.ttf"), "0123456789")
    ys = [y for c in outlines.values() for poly in c for _, y in poly]
    width = max(max(x for poly in c for x, _ in poly) - min(x for poly in c for x, _ in poly) for c in outlines.values())
    top, bottom = max(ys), min(ys)
    sx, sy = w / width, h / (top - bottom)
    digits = []
    for ch in "0123456789":
        polys = outlines[ch]
        left = min(x for poly in polys for x, _ in poly)
        right = max(x for poly in polys for x, _ in poly)
        shift = (w - (right - left) * sx) / 2.0
        edges = [((x0 - left) * sx + shift, (top - y0) * sy, (x1 - left) * sx + shift, (top - y1) * sy)
                 for poly in polys for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1])]

        def inside(px, py, edges=edges):
            winding = 0
            for x0, y0, x1, y1 in edges:
                if (y0 <= py) != (y1 <= py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
                    winding += 1 if y1 > y0 else -1
            return winding != 0

        def coverage(x, y, inside=inside):
            return sum(inside(x + (i + 0.5) / 4.0, y + (j + 0.5) / 4.0) for i in range(4) for j in range(4)) / 16.0
        digits.append(coverage)
    return digits


def colour_of(name):
    """A steady colour for a name: its hash picks a hue among mid tones."""
    h = hashlib.md5(name.encode("cp1252")).digest()
    return (60 + h[0] % 150, 60 + h[1] % 150, 60 + h[2] % 150)


def inside_star(u, v, half):
    import math
    a = math.atan2(v, u)
    r = math.hypot(u, v)
    k = math.cos(math.pi / 5) / math.cos((a % (2 * math.pi / 5)) - math.pi / 5)
    return r <= 0.95 * (0.45 + 0.55 * abs(math.cos(2.5 * a))) * k and (not half or u <= 0)


# The team map's countries: the places of their markers on the screen (the map picture stands at
# MAP_ORIGIN), each country's land around the middle of its marker's picture (MAP_COUNTRY).
MAP_ORIGIN = (26, 118)
MAP_COUNTRY = (48, 40)
MAP_PLACES = [(4610, 4624), (663, 514), (626, 554), (566, 763), (620, 911), (999, 629), (963, 906), (602, 909),
              (648, 880), (549, 853), (406, 751), (631, 153), (557, 787), (589, 888), (529, 640), (519, 822),
              (485, 188), (597, 838), (395, 129), (520, 824), (662, 603), (411, 807), (700, 924), (789, 1038),
              (466, 777), (497, 730), (618, 792), (364, 724), (441, 570), (614, 927), (373, 675), (716, 186),
              (643, 697), (709, 785), (411, 635), (626, 595), (85, 382), (226, 544), (174, 548), (209, 619),
              (420, 817), (255, 730), (186, 922), (190, 887)]


def map_picture(w, h):
    """The team map, a fictional one: a coast around the countries' places, each country a tone of its
    own, darker borders where two meet, and the sea around them."""
    import math
    step = 4
    centres = [(x - MAP_ORIGIN[0] + MAP_COUNTRY[0] / 2, y - MAP_ORIGIN[1] + MAP_COUNTRY[1] / 2)
               for x, y in MAP_PLACES]
    # Off the picture a country has no land; two places almost on one another share theirs.
    kept = []
    for cx, cy in centres:
        if 0 <= cx < w and 0 <= cy < h and all((cx - kx) ** 2 + (cy - ky) ** 2 > 144 for kx, ky in kept):
            kept.append((cx, cy))
    centres = kept
    cells = []
    for gy in range((h + step - 1) // step):
        row = []
        py = gy * step + step / 2
        for gx in range((w + step - 1) // step):
            px = gx * step + step / 2
            best = second = 1.0e18
            nearest = -1
            for i, (cx, cy) in enumerate(centres):
                d = (px - cx) ** 2 + (py - cy) ** 2
                if d < best:
                    second, best, nearest = best, d, i
                elif d < second:
                    second = d
            coast = 66 + 10 * math.sin(px * 0.05 + py * 0.03) + 8 * math.sin(py * 0.07 - px * 0.02)
            if math.sqrt(best) > coast:
                row.append(-1)
            elif math.sqrt(second) - math.sqrt(best) < 3.0:
                row.append(-2)
            else:
                row.append(nearest)
        cells.append(row)
    tones = [(60 + (i * 37) % 30, 88 + (i * 53) % 34, 62 + (i * 29) % 26) for i in range(len(centres))]

    def pixel(x, y):
        k = cells[y // step][x // step]
        if k == -1:
            return (14, 30 + (y * 20) // h, 52 + (y * 24) // h, 255)
        if k == -2:
            return (28, 40, 32, 255)
        return (*tones[k], 255)
    return pixel


def shape(kind, name, w, h):
    """The pixel function (x, y) -> (r, g, b, a) of a kind of shape."""
    c = colour_of(name)
    edge = lambda x, y, t=1: x < t or y < t or x >= w - t or y >= h - t
    u = lambda x: (x + 0.5) / w * 2.0 - 1.0
    v = lambda y: (y + 0.5) / h * 2.0 - 1.0
    disc = lambda x, y: u(x) ** 2 + v(y) ** 2 <= 1.0
    if kind == "box":
        return lambda x, y: (*c, 255)
    if kind == "box_on":
        return lambda x, y: (240, 190, 20, 255)
    if kind == "white":
        return lambda x, y: (255, 255, 255, 255)
    if kind == "frame":
        return lambda x, y: (28, 28, 28, 255) if edge(x, y, 2) else (0, 0, 0, 187)
    if kind == "button":
        return lambda x, y: (200, 200, 200, 255) if edge(x, y, 2) else (*c, 255)
    if kind == "band":
        return lambda x, y: (200, 200, 200, 255) if edge(x, y, 2) else (20, 30, 60, 230)
    if kind in ("bar", "bar_on"):
        on = kind == "bar_on"
        return lambda x, y: ((220, 40, 20) if on else (80, 80, 80)) + (255,)
    if kind == "underline":
        # The header's mark under the user's side: a line of the interface's blue along the bottom, fading
        # toward the centre, clear of the club's name above it.
        return lambda x, y: (0, 172, 208, int(255 * (1.0 - (x + 0.5) / w))) if y >= h - 4 else (0, 0, 0, 0)
    if kind == "gradient":
        return lambda x, y: (255, 255, 255, int(255 * (x + 0.5) / w))
    if kind == "glow":
        return lambda x, y: (255, 255, 255, int(max(0.0, 1.0 - (u(x) ** 2 + v(y) ** 2)) * 200))
    if kind in ("notch_left", "notch_right"):
        # A box with its top corner on that side left open, 62 wide and 156 high.
        open_at = (lambda x: x < 62) if kind == "notch_left" else (lambda x: x >= w - 62)
        return lambda x, y: (0, 0, 0, 0) if open_at(x) and y < 156 else (*c, 255)
    if kind == "shine":
        # A faint light along the top of what it lies on (cropped from its top-right corner to that size),
        # strongest at the right, gone a little way down.
        return lambda x, y: (255, 255, 255, int(40 * (1.0 - (y + 0.5) / h) ** 2 * (0.35 + 0.65 * (x + 0.5) / w)))
    if kind == "vignette":
        # Clear in the middle, darker towards the edges of the rectangle the view samples (2 px inside).
        iu = lambda x: (x - 1.5) / (w - 4) * 2.0 - 1.0
        iv = lambda y: (y - 1.5) / (h - 4) * 2.0 - 1.0
        return lambda x, y: (0, 0, 0, int(min(1.0, max(0.0, (iu(x) ** 2 + iv(y) ** 2 - 0.45) / 0.9)) * 120))
    if kind == "shadow":
        # Dark at the middle, fading to nothing at the edges (a 9-slice drop shadow).
        return lambda x, y: (0, 0, 0, int(min(1.0, 2.0 * (1.0 - max(abs(u(x)), abs(v(y))))) * 180))
    if kind == "disc":
        return lambda x, y: (*c, 255) if disc(x, y) else (0, 0, 0, 0)
    if kind == "ring":
        return lambda x, y: (*c, 255) if disc(x, y) and u(x) ** 2 + v(y) ** 2 >= 0.5 else (0, 0, 0, 0)
    if kind == "mask_ring":
        # A white ring the fill colours tint (the progress circles' masks).
        return lambda x, y: (255, 255, 255, 255) if disc(x, y) and u(x) ** 2 + v(y) ** 2 >= 0.5 else (0, 0, 0, 0)
    if kind == "dark_disc":
        return lambda x, y: (20, 20, 20, 255) if disc(x, y) else (0, 0, 0, 0)
    if kind in ("card_yellow", "card_red"):
        rgb = (250, 210, 20) if kind == "card_yellow" else (220, 20, 20)
        return lambda x, y: (*rgb, 255)
    if kind == "cross":
        return lambda x, y: (230, 30, 30, 255) if abs(abs(u(x)) - abs(v(y))) < 0.25 else (0, 0, 0, 0)
    if kind == "plus":
        return lambda x, y: (255, 255, 255, 255) if abs(u(x)) < 0.2 or abs(v(y)) < 0.2 else (0, 0, 0, 0)
    if kind == "check":
        return lambda x, y: (40, 200, 60, 255) if abs(v(y) - (abs(u(x) + 0.3) - 0.3)) < 0.25 else (0, 0, 0, 0)
    if kind.startswith("arrow_"):
        d = kind[6:]
        pick = {"up": lambda x, y: (u(x), -v(y)), "down": lambda x, y: (u(x), v(y)),
                "left": lambda x, y: (v(y), -u(x)), "right": lambda x, y: (v(y), u(x))}[d]
        return lambda x, y: (255, 255, 255, 255) if abs(pick(x, y)[0]) <= (1.0 - pick(x, y)[1]) / 2 else (0, 0, 0, 0)
    if kind in ("star", "half_star", "star_off"):
        rgb = (90, 90, 90) if kind == "star_off" else (250, 200, 30)
        return lambda x, y: (*rgb, 255) if inside_star(u(x), -v(y), kind == "half_star") else (0, 0, 0, 0)
    if kind == "person":
        return lambda x, y: (*c, 255) if u(x) ** 2 + (v(y) + 0.35) ** 2 < 0.12 or (
            v(y) > 0.15 and u(x) ** 2 + (v(y) - 1.0) ** 2 < 0.7) else (40, 40, 40, 255)
    if kind == "cursor":
        return lambda x, y: (255, 255, 255, 255) if (u(x) ** 2 + v(y) ** 2 < 0.6 and
                                                    u(x) ** 2 + v(y) ** 2 > 0.3) else (0, 0, 0, 0)
    if kind == "lock":
        return lambda x, y: (200, 200, 200, 255) if v(y) > 0 or (abs(u(x)) > 0.3 and abs(u(x)) < 0.6) else (0, 0, 0, 0)
    if kind == "pitch":
        return lambda x, y: (240, 240, 240, 255) if edge(x, y, 1) or abs(v(y)) < 1.0 / h else (40, 130, 50, 255)
    if kind == "shirt":
        return lambda x, y: (*c, 255) if abs(u(x)) < 0.6 or v(y) < -0.4 else (0, 0, 0, 0)
    if kind in ("shield", "shield_frame"):
        inside = lambda x, y: abs(u(x)) <= 0.9 and (v(y) < 0.2 or abs(u(x)) <= 0.9 * (1.0 - v(y)) / 0.8)
        if kind == "shield":
            return lambda x, y: (*c, 255) if inside(x, y) else (0, 0, 0, 0)
        return lambda x, y: (230, 230, 230, 255) if inside(x, y) and not (
            abs(u(x)) <= 0.8 and (v(y) < 0.1 or abs(u(x)) <= 0.8 * (0.95 - v(y)) / 0.8)) else (0, 0, 0, 0)
    if kind == "flag":
        code = name.rsplit("_", 1)[-1]
        bands = [colour_of(code + str(k)) for k in range(3)]
        return lambda x, y: (*bands[min(2, x * 3 // w)], 255)
    if kind == "template":
        # The three colour areas of a club's strip, one channel each: A red, B green, C blue.
        return lambda x, y: tuple(255 if k == min(2, x * 3 // w) else 0 for k in range(3)) + (255,)
    if kind == "shirt_template":
        # A shirt's colour areas by the design's last letter: A plain, B stripes, C halves, D a chest band.
        style = name[-1]
        inside = lambda x, y: abs(u(x)) < 0.6 or v(y) < -0.4

        def area(x, y):
            if style == "B":
                return 0 if (x * 8 // w) % 2 == 0 else 1
            if style == "C":
                return 0 if x < w // 2 else 1
            if style == "D":
                return 2 if abs(v(y)) < 0.15 else 0
            return 0
        return lambda x, y: (tuple(255 if k == area(x, y) else 0 for k in range(3)) + (255,)) if inside(x, y) \
            else (0, 0, 0, 0)
    if kind == "vignette":
        # Clear in the middle, darkening toward the edges.
        return lambda x, y: (0, 0, 0, int(min(1.0, max(0.0, (max(abs(u(x)), abs(v(y))) - 0.55) / 0.45)) * 200))
    if kind == "cup":
        return lambda x, y: (230, 190, 40, 255) if (v(y) < 0.3 and abs(u(x)) < 0.7 - 0.3 * v(y)) or (
            v(y) >= 0.3 and abs(u(x)) < 0.15) or v(y) > 0.8 else (0, 0, 0, 0)
    if kind == "quarters":
        # The four rating levels of a tactics square, worst top-left, best bottom-right.
        levels = [(200, 40, 30, 170), (230, 150, 30, 170), (190, 220, 60, 170), (40, 220, 90, 170)]
        return lambda x, y: levels[(1 if x >= w // 2 else 0) + (2 if y >= h // 2 else 0)]
    if kind == "map":
        return map_picture(w, h)
    if kind == "country":
        # A country lit on the team map: a soft blob of the interface's blue.
        return lambda x, y: (0, 172, 208, int(210 * max(0.0, min(1.0, (1.0 - (u(x) ** 2 + v(y) ** 2)) * 3.0))))
    if kind == "icon":
        return lambda x, y: (230, 230, 230, 255) if edge(x, y, 3) or abs(u(x) - v(y)) < 0.2 else (*c, 255)
    if kind == "badge":
        return lambda x, y: (200, 200, 200, 255) if edge(x, y, 1) else (24, 24, 24, 230)
    if kind.startswith("rating") and kind[6:].isdigit():
        # A rating on a dark badge: its digits side by side, bold, nine tenths of the badge high.
        text = kind[6:]
        gap = 1
        cell_h = h - 2
        cell_w = min((w - 4 - gap * (len(text) - 1)) // len(text), cell_h * 5 // 7 + 2)
        left = (w - cell_w * len(text) - gap * (len(text) - 1)) // 2
        digits = [bold_digit(DIGITS[int(d)], cell_w, cell_h) for d in text]

        def rating(x, y):
            k, cx = divmod(x - left, cell_w + gap)
            if 0 <= x - left and k < len(text) and cx < cell_w and digits[k](cx, y - 1):
                return (255, 255, 255, 255)
            return (24, 24, 24, 235)
        return rating
    if kind.startswith("digit") and kind[5:].isdigit():
        # A bold white digit with a dark outline, readable on any shirt.
        on = bold_digit(DIGITS[int(kind[5:]) % 10], w - 2, h - 2)

        def digit(x, y):
            if on(x - 1, y - 1):
                return (255, 255, 255, 255)
            if any(on(x - 1 + dx, y - 1 + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                return (16, 16, 16, 230)
            return (0, 0, 0, 0)
        return digit
    if kind.startswith("plate") and kind[5:].isdigit():
        # A white figure of the interface's bold face on a dark plate: white ink alone is lost on white stripes.
        # The plate fills its box, so that two side by side make one.
        if (w, h) not in FONT_DIGITS:
            FONT_DIGITS[(w, h)] = font_digits(w - 2, h - 3)
        cover = FONT_DIGITS[(w, h)][int(kind[5:]) % 10]

        def plate(x, y):
            a = cover(x - 1, y - 1.5) if 1 <= x < w - 1 and 1 <= y < h - 1 else 0.0
            v = int(round(20 + 235 * a))
            return (v, v, v, 255)
        return plate
    return None


KINDS = ["box", "box_on", "white", "frame", "button", "band", "bar", "bar_on", "gradient", "glow", "disc", "ring",
         "mask_ring", "dark_disc", "card_yellow", "card_red", "cross", "shadow", "plus", "check", "arrow_up", "arrow_down", "arrow_left", "arrow_right",
         "star", "half_star", "star_off", "person", "cursor", "lock", "pitch", "shirt", "shield", "shield_frame",
         "flag", "cup", "icon", "template", "shirt_template", "vignette", "quarters", "map", "country", "badge", "shine", "notch_left", "notch_right", "underline"] + [
             "digit%d" % d for d in range(10)] + ["plate%d" % d for d in range(10)] + ["rating%d" % r for r in range(11)]


# --- name lists ---------------------------------------------------------------------

def read_list(path):
    """The entries of one name list: (name, kind, width, height)."""
    entries = []
    with open(path, encoding="cp1252") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            where = "%s:%d" % (os.path.relpath(path, ROOT), number)
            if len(words) > 3:
                sys.exit("%s: more than a name, a kind and a size" % where)
            kind = words[1] if len(words) > 1 else "box"
            if kind not in KINDS:
                sys.exit("%s: unknown kind '%s' (kinds: %s)" % (where, kind, ", ".join(KINDS)))
            w, h = 32, 32
            if len(words) > 2:
                try:
                    w, h = (int(n) for n in words[2].lower().split("x"))
                except ValueError:
                    sys.exit("%s: the size '%s' is not <width>x<height>" % (where, words[2]))
                if not (0 < w <= SHEET_WIDTH - 2 * PAD and 0 < h <= 2048):
                    sys.exit("%s: the size '%s' does not fit a sheet" % (where, words[2]))
            entries.append((words[0], kind, w, h))
    return entries


def all_names(lists=LISTS):
    entries = name_table()
    if os.path.isdir(lists):
        for file in sorted(os.listdir(lists)):
            if file.endswith(".txt"):
                entries += read_list(os.path.join(lists, file))
    seen, out = set(), []
    for entry in entries:
        if entry[0] not in seen:
            seen.add(entry[0])
            out.append(entry)
    return out


# --- sheets ---------------------------------------------------------------------------

def png(width, height, rows):
    """An RGBA picture from rows of bytes."""
    raw = b"".join(b"\0" + bytes(row) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def xml_attr(text):
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")


def sheets(entries):
    """Sheet name -> (png bytes, xml text); images packed on shelves, tallest first."""
    atlases = {}
    plain = {}
    for name, kind, w, h in entries:
        atlas, _, image = name.rpartition("\\")
        atlas = atlas or "general"
        if "\\" in atlas or not image:
            sys.exit("'%s': an atlas name is <atlas>\\<image>" % name)
        if image in plain and plain[image] != atlas:
            sys.exit("'%s': the image name '%s' is in the atlas '%s' too" % (name, image, plain[image]))
        plain[image] = atlas
        atlases.setdefault(atlas, []).append((image, kind, w, h))
    out = {}
    for atlas, images in sorted(atlases.items()):
        order = sorted(images, key=lambda e: (-e[3], -e[2], e[0]))
        x = y = shelf = 0
        placed = []
        for image, kind, w, h in order:
            if x + w + PAD > SHEET_WIDTH:
                x, y, shelf = 0, y + shelf + PAD, 0
            placed.append((image, kind, x + PAD, y + PAD, w, h))
            x += w + PAD
            shelf = max(shelf, h + PAD)
        height = max(y + shelf + PAD, MIN_SHEET_HEIGHT.get(atlas, 0))
        canvas = [bytearray(SHEET_WIDTH * 4) for _ in range(height)]
        for image, kind, px, py, w, h in placed:
            pixel = shape(kind, atlas + "\\" + image, w, h)
            for yy in range(h):
                row = canvas[py + yy]
                for xx in range(w):
                    row[(px + xx) * 4:(px + xx) * 4 + 4] = bytes(pixel(xx, yy))
        xml = ['<?xml version="1.0" encoding="windows-1252"?>',
               '<TextureAtlas imagePath="%s.png">' % xml_attr(atlas)]
        for image, kind, px, py, w, h in sorted(placed, key=lambda p: p[0]):
            xml.append('  <sprite n="%s" x="%d" y="%d" w="%d" h="%d"/>' % (xml_attr(image), px, py, w, h))
        xml.append("</TextureAtlas>")
        out[atlas] = (png(SHEET_WIDTH, height, canvas), "\n".join(xml) + "\n")
    return out


# Loose textures: name, width, height and the pixel function (x, y) -> (r, g, b, a).
def band_alpha(y, h):
    """A band's opacity across its width: full in the middle, soft at both edges."""
    t = abs((y + 0.5) / h * 2.0 - 1.0)
    return int(255 * min(1.0, max(0.0, (1.0 - t) * 2.0)))


def editor_path_alpha(x, y):
    """The path atlas: a ribbon band in the top quarter, the drop line's band
    below it, a disc in the lower left quarter and a ring in the lower right."""
    if y < 32:
        return band_alpha(y % 16, 16)
    d = ((x % 32 - 15.5) ** 2 + (y - 47.5) ** 2) ** 0.5
    if x < 32:
        return int(255 * min(1.0, max(0.0, (15.5 - d) * 0.5)))
    return int(255 * min(1.0, max(0.0, 3.0 - abs(d - 12.0))))


LOOSE = [
    ("linea", 32, 8, lambda x, y: (255, 255, 255, band_alpha(y, 8))),
    ("linea_discontinua", 32, 8, lambda x, y: (255, 255, 255, band_alpha(y, 8) if x < 18 else 0)),
    ("linea_circulo", 32, 32, lambda x, y: (255, 255, 255, int(255 * min(1.0, max(0.0, (
        1.0 - ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5 / 15.5) * 4.0))))),
    # The object editor's backdrop under the screens it edits: a dark grid.
    ("ui_editor_background", 64, 64, lambda x, y: (40, 44, 52, 255) if x % 16 and y % 16 else (62, 68, 80, 255)),
    # The object editor's aids in the view, tinted by their vertices: the path
    # atlas (ribbon, drop line, point marker, ground ring) and the link arrow.
    ("EditorPath", 64, 64, lambda x, y: (255, 255, 255, editor_path_alpha(x, y))),
    ("GUI_ARROW_FOOT", 32, 32, lambda x, y: (255, 255, 255, band_alpha(y, 32) * (x + 1) // 32)),
    ("GUI_ARROW_BODY", 32, 32, lambda x, y: (255, 255, 255, band_alpha(y, 32))),
    ("GUI_ARROW_HEAD", 32, 32, lambda x, y: (255, 255, 255, 255 if abs(y - 15.5) < 16.0 - x * 0.5 else 0)),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "game"))
    parser.add_argument("--lists", default=LISTS, help="the folder of extra name lists")
    args = parser.parse_args()
    folder = os.path.join(args.out, "textures")
    os.makedirs(folder, exist_ok=True)
    for atlas, (picture, xml) in sheets(all_names(args.lists)).items():
        with open(os.path.join(folder, atlas + ".png"), "wb") as f:
            f.write(picture)
        with open(os.path.join(folder, atlas + ".xml"), "w", encoding="cp1252", newline="\n") as f:
            f.write(xml)
    for name, w, h, pixel in LOOSE:
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(png(w, h, [bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h)]))


if __name__ == "__main__":
    main()
