-- What the Lua halves of the match-day and competition screens share: plain
-- labels and panels, a match's score line and the lines of its scorers.
require("QvnUI")

MatchDayUI = rawget(_G, "MatchDayUI") or {}

MatchDayUI.WHITE = Color.New(1, 1, 1, 1)
MatchDayUI.GREY = Color.New(0.8666667, 0.8666667, 0.8666667, 1)
MatchDayUI.BLUE = Color.New(0.0902, 0.6745, 0.8157, 1)

function MatchDayUI.T(key)
    return qvn.Translate(key)
end

-- A label added to the parent at (x, y); centred on x when asked.
function MatchDayUI.Label(parent, x, y, text, size, colour, font, centred)
    local label = UILabel.New(text or "")
    label:SetTextParamsTtf(font or "LatoRegular", size or 18, colour or MatchDayUI.GREY)
    label:ResizeToCaption()
    label.relPos = { centred and (x - label.width / 2) or x, y }
    label.enabled = false
    parent:AddElement(label)
    return label
end

-- A flat panel of the colour added to the parent.
function MatchDayUI.Panel(parent, x, y, width, height, colour)
    local panel = UIElement.New(x, y, width, height, "")
    local on = panel:SetImageUnique("on")
    on.paint = 14
    on.color = colour or Color.New(0, 0, 0, 0.7333)
    on.borderWidth = 0
    panel.enabled = false
    parent:AddElement(panel)
    return panel
end

-- A competition's name (of the object or of its key) in capitals; its key when it has no text.
function MatchDayUI.CompetitionName(competicion)
    if not competicion then
        return ""
    end
    local name = qvn.GetNombreCompeticion(competicion)
    if not name or name == "" then
        name = type(competicion) == "string" and competicion or competicion.name or ""
    end
    return string.upper(name)
end

function MatchDayUI.ClubName(equipo)
    return equipo and string.upper(equipo.nombre or "") or ""
end

-- "2 - 1", with extra time's goals counted and the shoot-out in brackets once it was played.
function MatchDayUI.Score(partido)
    local home, away = partido:GetGoles(true), partido:GetGoles(false)
    local text = tostring(math.max(home, 0)) .. " - " .. tostring(math.max(away, 0))
    if partido.penalties then
        text = text .. " (" .. partido:GetGolesPenalties(true) .. " - " .. partido:GetGolesPenalties(false) .. ")"
    end
    return text
end

-- The match's heading over the two formations: both clubs, the score and a line under it.
function MatchDayUI.MatchHeading(screen, partido, subtitle, withScore)
    if not screen or not partido then
        return
    end
    local W = MatchDayUI.WHITE
    local home = MatchDayUI.Label(screen, 368, 200, MatchDayUI.ClubName(partido.equipoLocal), 30, W, "LatoBlack")
    home.name = "club_local"
    local away = MatchDayUI.Label(screen, 1554, 200, MatchDayUI.ClubName(partido.equipoVisitante), 30, W, "LatoBlack")
    away.relPos = { 1554 - away.width, 200 }
    away.name = "club_visitante"
    if withScore then
        local score = MatchDayUI.Label(screen, 960, 190, MatchDayUI.Score(partido), 48, W, "LatoBlack", true)
        score.name = "marcador"
    end
    if subtitle and subtitle ~= "" then
        local line = MatchDayUI.Label(screen, 960, withScore and 250 or 205, subtitle, 20, MatchDayUI.GREY, nil, true)
        line.name = "subtitulo"
    end
end

-- Each side's scorers of the match under its heading, a scorer's goals on one line ("Ruiz 7', 84'"): two
-- lines fit between the heading and the formation's pitch, so a third scorer and the next go on the second.
function MatchDayUI.Scorers(screen, partido)
    if not screen or not partido then
        return
    end
    for _, local_ in ipairs({ true, false }) do
        local order, minutes = {}, {}
        for _, evento in ipairs(partido:GetGoleadores(local_) or {}) do
            local jugador = evento.jugador
            local name = jugador and jugador.nombre or "?"
            if not minutes[name] then
                minutes[name] = {}
                order[#order + 1] = name
            end
            table.insert(minutes[name], tostring(evento.minuto) .. "'")
        end
        local lines = {}
        for _, name in ipairs(order) do
            local text = name .. " " .. table.concat(minutes[name], ", ")
            if #lines < 2 then
                lines[#lines + 1] = text
            else
                lines[2] = lines[2] .. ", " .. text
            end
        end
        local x = local_ and 368 or 1554
        for i, text in ipairs(lines) do
            local label = MatchDayUI.Label(screen, x, 238 + (i - 1) * 18, text, 16, MatchDayUI.GREY)
            label.name = local_ and "goleador_local" or "goleador_visitante"
            if not local_ then
                label.relPos = { x - label.width, 238 + (i - 1) * 18 }
            end
        end
    end
end
